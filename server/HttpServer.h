// The HTTP layer of the game server: a few I/O threads (Boost.Asio) serving every connection
// through the listener and its sessions, plain or over TLS.
#pragma once
#include "server/ConnectionLimits.h"
#include "server/ServerConfig.h"
#include "server/ServerLog.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace server {

class HttpRouter;

class HttpServer {
public:
    /// Throws StoreError when the TLS certificate or key cannot be read.
    HttpServer(const ServerConfig& config, HttpRouter& router, ServerLog& log);
    ~HttpServer();

    /// Binds config.host:config.port (port 0: any free one); returns the port, or -1.
    int bind();
    /// Serves on config.threads I/O threads until stop(); false when it could not serve.
    bool run();
    /// Thread-safe; run() returns once the requests in flight are answered (or a few seconds).
    void stop();
    bool isRunning() const { return running_; }
    const ConnectionLimits& connections() const { return limits_; }

private:
    void logRefused(const std::string& address, ConnectionLimits::Verdict verdict);
    struct Io;
    const ServerConfig& config_;
    ServerLog& log_;
    ConnectionLimits limits_;
    std::mutex refusedMutex_;
    std::chrono::steady_clock::time_point lastRefusedLine_{};
    long refusedUnlogged_ = 0;
    std::unique_ptr<Io> io_;  // after limits_: its connections hold tickets of it
    std::atomic<bool> running_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopRequested_ = false, bound_ = false;
};

/// Raises the open-file limit to its hard maximum; returns the limit now in force.
int raiseFileLimit();

}  // namespace server
