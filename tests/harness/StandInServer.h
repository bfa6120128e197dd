// A stand-in web server on a port of 127.0.0.1 the OS picks, plain or HTTPS, answering on its
// own threads with the routes a test gives it.
#pragma once
#include "harness/TestCertificate.h"

#include <httplib.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

class StandInServer {
public:
    using Routes = std::function<void(httplib::Server&)>;

    explicit StandInServer(const Routes& routes, const TestCertificate* tls = nullptr)
        : server_(tls ? std::make_unique<httplib::SSLServer>(tls->certFile().c_str(), tls->keyFile().c_str())
                      : std::make_unique<httplib::Server>()),
          scheme_(tls ? "https" : "http") {
        routes(*server_);
        port_ = server_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        // stop() before the loop runs would be lost and the join below would wait forever.
        while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~StandInServer() {
        server_->stop();
        thread_.join();
    }
    StandInServer(const StandInServer&) = delete;
    StandInServer& operator=(const StandInServer&) = delete;

    /// scheme://127.0.0.1:port, no trailing slash.
    std::string baseUrl() const { return scheme_ + "://127.0.0.1:" + std::to_string(port_); }
    std::string url(const std::string& path) const { return baseUrl() + path; }
    bool valid() const { return server_->is_valid() && port_ > 0; }

private:
    std::unique_ptr<httplib::Server> server_;
    std::string scheme_;
    int port_ = 0;
    std::thread thread_;
};
