// Accepts connections with the longest listen queue the system allows, admits each through
// the connection caps and starts its session (plain or TLS).
#pragma once
#include "server/ConnectionLimits.h"
#include "server/HttpSession.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/steady_timer.hpp>

#include <functional>
#include <memory>
#include <string>

namespace server {

class HttpListener : public std::enable_shared_from_this<HttpListener> {
public:
    /// Accepts on `home`; each connection lives on the context `pick` gives (one per I/O
    /// thread, so a connection's work never waits for a lock another thread holds). `tls`
    /// null: plain HTTP. `onRefused` hears of every connection over a cap.
    HttpListener(boost::asio::io_context& home, std::function<boost::asio::io_context&()> pick, SessionContext& sessions,
                 ConnectionLimits& limits, boost::asio::ssl::context* tls,
                 std::function<void(const std::string&, ConnectionLimits::Verdict)> onRefused);

    /// Binds and listens; returns the port, or -1 with `error` set.
    int listen(const std::string& host, int port, std::string& error);
    void start();
    /// Thread-safe: stops accepting.
    void stop();

private:
    void accept();
    void onAccept(boost::system::error_code ec, boost::asio::ip::tcp::socket socket);

    boost::asio::io_context& io_;
    std::function<boost::asio::io_context&()> pick_;
    SessionContext& sessions_;
    ConnectionLimits& limits_;
    boost::asio::ssl::context* tls_;
    std::function<void(const std::string&, ConnectionLimits::Verdict)> onRefused_;
    boost::asio::ip::tcp::acceptor acceptor_;
    boost::asio::steady_timer retry_;
};

/// The listen queue length the kernel allows (net.core.somaxconn).
int systemListenBacklog();

}  // namespace server
