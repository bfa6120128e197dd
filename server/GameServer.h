// The game server: the three endpoints of the game's protocol, the web pages and /healthz
// over cpp-httplib, on top of a Store.
#pragma once
#include "server/AccountService.h"
#include "server/RankingService.h"
#include "server/ServerConfig.h"
#include "server/ServerLog.h"
#include "server/Store.h"
#include "server/WebGame.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace httplib {
class Server;
}

namespace server {

class GameServer {
public:
    /// Reads the rankings from the store before it answers anything.
    GameServer(Store& store, const ServerConfig& config, ServerLog& log, RankingService::Clock clock = {});
    ~GameServer();

    /// Binds config.host:config.port (port 0: any free one); returns the port, or -1.
    int bind();
    /// Serves until stop(); returns false when serving failed.
    bool run();
    /// Thread-safe; run() returns soon after, finishing requests in flight.
    void stop();
    /// True once run() accepts connections.
    bool isRunning() const;

    /// The version endpoint's answer.
    Answer versionAnswer(const std::string& appId, const std::string& appVersion) const;
    Answer rankingAnswer(std::string_view data, std::string_view aid, const std::string& address);

private:
    void routes();
    void feedLoop();

    Store& store_;
    const ServerConfig& config_;
    ServerLog& log_;
    RankingService rankings_;
    AccountService accounts_;
    WebGame webGame_;
    std::unique_ptr<httplib::Server> http_;
    std::thread feed_;
    std::mutex feedMutex_;
    std::condition_variable feedWake_;
    bool stopping_ = false;
};

}  // namespace server
