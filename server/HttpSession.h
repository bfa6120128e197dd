// One client connection as a state machine on the I/O threads: wait (idle timeout), read a
// request (one deadline and one size limit for its whole head, a limit for its body), hand
// it to the router, write the answer, and so on in order for pipelined requests. Nothing
// here blocks a thread.
#pragma once
#include "server/ConnectionLimits.h"
#include "server/HttpLimits.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>

#include <atomic>
#include <string>

namespace server {

class HttpRouter;

/// What every connection of one server shares.
struct SessionContext {
    HttpRouter& router;
    const HttpLimits& limits;
    std::atomic<int> busy{0};  // requests read and not yet answered
    std::atomic<bool> stopping{false};
};

void startPlainSession(boost::asio::ip::tcp::socket socket, SessionContext& context, ConnectionLimits::Ticket ticket, std::string address);
void startTlsSession(boost::asio::ip::tcp::socket socket, boost::asio::ssl::context& tls, SessionContext& context,
                     ConnectionLimits::Ticket ticket, std::string address);
/// A connection over a cap: told 503 (plain HTTP; TLS ones are just closed) and closed.
void refuseConnection(boost::asio::ip::tcp::socket socket, bool tls);

}  // namespace server
