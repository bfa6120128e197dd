/*
 * Takes TCP connections in a loop with one accept outstanding at a time: a finished accept admits
 * or refuses the peer, hands an admitted socket to a plain or TLS session, and then asks for the
 * next. The acceptor and its retry timer share one strand, and start and stop only post to it, so
 * the loop needs no lock. listen has to succeed before start, because the loop ends at once on a
 * closed acceptor. Pending handlers hold a shared pointer to the listener, so it must be owned by
 * a shared_ptr.
 */
#include "server/HttpListener.h"

#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>

#include <sys/socket.h>

#include <chrono>
#include <fstream>

namespace server {
namespace {

namespace net = boost::asio;
using tcp = net::ip::tcp;

constexpr std::chrono::milliseconds OUT_OF_FILES_PAUSE{50};

std::string addressText(const tcp::endpoint& peer) {
    auto address = peer.address();
    // An IPv4 peer on an IPv6 socket shows up in mapped form; it is written as plain IPv4 so one
    // client has one spelling in the limits and the logs.
    if (address.is_v6() && address.to_v6().is_v4_mapped()) {
        address = net::ip::make_address_v4(net::ip::v4_mapped, address.to_v6());
    }
    return address.to_string();
}

}  // namespace

int systemListenBacklog() {
    std::ifstream in("/proc/sys/net/core/somaxconn");
    int backlog = 0;
    // A file that cannot be read, or a value of zero or less, falls through to the compile-time
    // constant.
    if (in >> backlog && backlog > 0) return backlog;
    return SOMAXCONN;
}

HttpListener::HttpListener(net::io_context& home, std::function<net::io_context&()> pick, SessionContext& sessions,
                           ConnectionLimits& limits, net::ssl::context* tls,
                           std::function<void(const std::string&, ConnectionLimits::Verdict)> onRefused)
    : io_(home),
      pick_(std::move(pick)),
      sessions_(sessions),
      limits_(limits),
      tls_(tls),
      onRefused_(std::move(onRefused)),
      acceptor_(net::make_strand(home)),
      retry_(acceptor_.get_executor()) {}

int HttpListener::listen(const std::string& host, int port, std::string& error) {
    boost::system::error_code ec;
    tcp::resolver resolver(io_);
    auto results = resolver.resolve(host, std::to_string(port), tcp::resolver::passive | tcp::resolver::numeric_service, ec);
    if (ec || results.empty()) {
        error = "cannot resolve " + host + ": " + ec.message();
        return -1;
    }
    const tcp::endpoint endpoint = results.begin()->endpoint();
    acceptor_.open(endpoint.protocol(), ec);
    // Reusing an address in TIME_WAIT only; never sharing a port another server holds.
    if (!ec) acceptor_.set_option(net::socket_base::reuse_address(true), ec);
    if (!ec) acceptor_.bind(endpoint, ec);
    if (!ec) acceptor_.listen(systemListenBacklog(), ec);
    if (ec) {
        error = ec.message();
        acceptor_.close();
        return -1;
    }
    // Read back from the socket, since with port 0 the kernel has chosen the number.
    return acceptor_.local_endpoint().port();
}

void HttpListener::start() {
    net::post(acceptor_.get_executor(), [self = shared_from_this()] { self->accept(); });
}

void HttpListener::stop() {
    net::post(acceptor_.get_executor(), [self = shared_from_this()] {
        boost::system::error_code ignored;
        self->retry_.cancel();
        self->acceptor_.close(ignored);
    });
}

void HttpListener::accept() {
    if (!acceptor_.is_open()) return;
    // The new socket belongs to the picked context, but the handler still runs on the acceptor's
    // strand.
    acceptor_.async_accept(pick_(),
                           [self = shared_from_this()](boost::system::error_code ec, tcp::socket s) { self->onAccept(ec, std::move(s)); });
}

void HttpListener::onAccept(boost::system::error_code ec, tcp::socket socket) {
    if (ec == net::error::operation_aborted || !acceptor_.is_open()) return;
    if (ec) {
        // Out of file descriptors (or a connection reset before it was taken): pause, go on.
        retry_.expires_after(OUT_OF_FILES_PAUSE);
        retry_.async_wait([self = shared_from_this()](boost::system::error_code waited) {
            if (!waited) self->accept();
        });
        return;
    }
    boost::system::error_code peerError;
    // This fails when the peer has already gone; the socket is then dropped without a ticket and
    // the loop goes on.
    const auto peer = socket.remote_endpoint(peerError);
    if (!peerError) {
        socket.set_option(tcp::no_delay(true), peerError);
        const std::string address = addressText(peer);
        ConnectionLimits::Verdict verdict;
        auto ticket = limits_.admit(address, verdict);
        if (!ticket) {
            onRefused_(address, verdict);
            refuseConnection(std::move(socket), tls_ != nullptr);
        } else if (tls_) {
            startTlsSession(std::move(socket), *tls_, sessions_, std::move(ticket), address);
        } else {
            startPlainSession(std::move(socket), sessions_, std::move(ticket), address);
        }
    }
    accept();
}

}  // namespace server
