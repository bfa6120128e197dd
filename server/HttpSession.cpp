#include "server/HttpSession.h"

#include "server/Answer.h"
#include "server/Deadlines.h"
#include "server/HttpRouter.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <type_traits>

namespace server {
namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;
using TlsStream = beast::ssl_stream<beast::tcp_stream>;

constexpr size_t IDLE_READ_BYTES = 4096;
constexpr size_t DRAIN_BYTES = 64 * 1024;  // read from a client we are closing on, so it sees our answer
constexpr std::chrono::seconds DRAIN_TIME{1};
constexpr size_t SLOW_LINK_BYTES_PER_SECOND = 64 * 1024;

// Reads and discards what a client still sends after our last answer, then closes: closing
// with unread bytes would reset the connection and could destroy that answer on its way.
class Drain : public std::enable_shared_from_this<Drain> {
public:
    Drain(beast::tcp_stream stream, ConnectionLimits::Ticket ticket) : stream_(std::move(stream)), ticket_(std::move(ticket)) {}
    void start() {
        beast::error_code ec;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
        if (ec) return;
        stream_.expires_after(DRAIN_TIME);
        next();
    }

private:
    void next() {
        stream_.async_read_some(net::buffer(scratch_), [self = shared_from_this()](beast::error_code ec, size_t n) {
            self->read_ += n;
            if (!ec && self->read_ < DRAIN_BYTES) self->next();
        });
    }
    beast::tcp_stream stream_;
    ConnectionLimits::Ticket ticket_;  // a closing connection still counts
    char scratch_[4096];
    size_t read_ = 0;
};

class BeastHeaders final : public RequestHeaders {
public:
    explicit BeastHeaders(const http::fields& fields) : fields_(fields) {}
    std::string_view get(std::string_view name) const override {
        const auto it = fields_.find(beast::string_view(name.data(), name.size()));
        if (it == fields_.end()) return {};
        const auto value = it->value();
        return {value.data(), value.size()};
    }

private:
    const http::fields& fields_;
};

bool isParseError(const beast::error_code& ec) { return &ec.category() == &http::make_error_code(http::error::bad_target).category(); }

// How late a deadline may be noticed: a small share of the shortest one.
std::chrono::milliseconds tickFor(const HttpLimits& l) {
    const auto shortest = std::min({l.headDeadline, l.idleTimeout, l.writeDeadline});
    return std::clamp(shortest / 8, std::chrono::milliseconds(10), std::chrono::milliseconds(250));
}

template <class Stream>
class Session : public Expiring, public std::enable_shared_from_this<Session<Stream>> {
    static constexpr bool TLS = std::is_same_v<Stream, TlsStream>;

public:
    Session(Stream stream, SessionContext& context, ConnectionLimits::Ticket ticket, std::string address)
        : stream_(std::move(stream)),
          context_(context),
          limits_(context.limits),
          ticket_(std::move(ticket)),
          address_(std::move(address)),
          buffer_(context.limits.headBytes + context.limits.bodyBytes + IDLE_READ_BYTES) {}

    void start() {
        net::dispatch(stream_.get_executor(), [self = this->shared_from_this()] {
            const auto executor = self->lowest().get_executor();
            Deadlines::of(executor).watch(executor, self, tickFor(self->limits_));
            self->begin();
        });
    }

    void expire() override {
        beast::error_code ec;
        lowest().socket().close(ec);
    }

private:
    void begin() {
        if constexpr (TLS) {
            expiresAfter(limits_.headDeadline);
            stream_.async_handshake(net::ssl::stream_base::server, [self = this->shared_from_this()](beast::error_code ec) {
                if (!ec) self->readRequest();
            });
        } else {
            readRequest();
        }
    }

    beast::tcp_stream& lowest() { return beast::get_lowest_layer(stream_); }

    // Between requests: the idle timeout, unless the client already sent the next one.
    void awaitNext() {
        if (buffer_.size() > 0) return readRequest();
        expiresAfter(limits_.idleTimeout);
        stream_.async_read_some(buffer_.prepare(IDLE_READ_BYTES), [self = this->shared_from_this()](beast::error_code ec, size_t n) {
            if (ec) return;  // gone, or idle too long: closed with the session
            self->buffer_.commit(n);
            self->readRequest();
        });
    }

    // The whole request under one deadline: a client sending a byte now and then is cut off
    // when it runs out, however many reads it spreads its head over.
    void readRequest() {
        parser_.emplace();
        parser_->header_limit(static_cast<std::uint32_t>(limits_.headBytes));
        parser_->body_limit(limits_.bodyBytes);
        expiresAfter(limits_.headDeadline);
        http::async_read(stream_, buffer_, *parser_, [self = this->shared_from_this()](beast::error_code ec, size_t) { self->onRead(ec); });
    }

    void onRead(beast::error_code ec) {
        if (ec == http::error::end_of_stream) return finish();
        if (ec == http::error::header_limit || ec == http::error::buffer_overflow) return refuse(431);
        if (ec == http::error::body_limit) return refuse(413);
        if (ec && isParseError(ec)) return refuse(400);
        if (ec) return;  // timed out or lost: the connection closes with the session
        ++context_.busy;
        const auto& req = parser_->get();
        keepAlive_ = req.keep_alive();
        head_ = req.method() == http::verb::head;
        version_ = req.version();
        const std::string method(req.method_string());
        const std::string target(req.target());
        // Most answers are made right here; only those finished on another thread (the hash
        // pool) are posted back to the connection's own I/O thread.
        const BeastHeaders headers(req.base());
        dispatching_ = std::this_thread::get_id();
        context_.router.dispatch(HttpRequest{method, target, address_, &headers}, [self = this->shared_from_this()](Answer a) {
            if (self->dispatching_.load() == std::this_thread::get_id()) {
                self->immediate_ = std::move(a);
                return;
            }
            net::post(self->stream_.get_executor(), [self, a = std::move(a)]() mutable { self->respond(std::move(a), false); });
        });
        dispatching_ = std::thread::id();
        if (immediate_) {
            Answer a = std::move(*immediate_);
            immediate_.reset();
            respond(std::move(a), false);
        }
    }

    void refuse(int status) {
        ++context_.busy;
        keepAlive_ = false;
        head_ = false;
        context_.router.logAccess(address_, "-", "-", status, 5);
        respond(Answer{status, "error", "text/plain"}, true);
    }

    void respond(Answer a, bool close) {
        // A client over its limit loses its kept-alive connection too.
        close = close || !keepAlive_ || a.status == 429 || context_.stopping;
        res_ = {};
        res_.version(version_);
        res_.result(static_cast<unsigned>(a.status));
        if (!a.location.empty()) res_.set(http::field::location, a.location);
        // A 304 stands for the stored answer: no body, and no type or length of its own.
        const bool notModified = a.status == 304;
        if (!notModified && (!a.body.empty() || a.location.empty())) res_.set(http::field::content_type, a.contentType);
        for (auto& [name, value] : a.headers) res_.set(name, value);
        res_.keep_alive(!close);
        if (notModified) {
            res_.body().clear();
        } else if (head_) {
            res_.content_length(a.body.size());
        } else {
            res_.body() = std::move(a.body);
            res_.prepare_payload();
        }
        // Large answers (videos) get time for their size at a slow mobile link's pace.
        expiresAfter(limits_.writeDeadline + std::chrono::seconds(res_.body().size() / SLOW_LINK_BYTES_PER_SECOND));
        http::async_write(stream_, res_, [self = this->shared_from_this(), close](beast::error_code ec, size_t) {
            --self->context_.busy;
            if (ec) return;
            if (close) return self->finish();
            self->awaitNext();
        });
    }

    // Our side is done: close so that the client still reads what we sent.
    void finish() {
        if constexpr (TLS) {
            expiresAfter(DRAIN_TIME);
            stream_.async_shutdown([self = this->shared_from_this()](beast::error_code) {});
        } else {
            neverExpires();
            std::make_shared<Drain>(std::move(stream_), std::move(ticket_))->start();
        }
    }

    Stream stream_;
    SessionContext& context_;
    const HttpLimits& limits_;
    ConnectionLimits::Ticket ticket_;
    std::string address_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    http::response<http::string_body> res_;
    std::atomic<std::thread::id> dispatching_{};
    std::optional<Answer> immediate_;
    bool keepAlive_ = true, head_ = false;
    unsigned version_ = 11;
};

}  // namespace

void startPlainSession(tcp::socket socket, SessionContext& context, ConnectionLimits::Ticket ticket, std::string address) {
    std::make_shared<Session<beast::tcp_stream>>(beast::tcp_stream(std::move(socket)), context, std::move(ticket), std::move(address))
        ->start();
}

void startTlsSession(tcp::socket socket, net::ssl::context& tls, SessionContext& context, ConnectionLimits::Ticket ticket,
                     std::string address) {
    std::make_shared<Session<TlsStream>>(TlsStream(beast::tcp_stream(std::move(socket)), tls), context, std::move(ticket),
                                         std::move(address))
        ->start();
}

void refuseConnection(tcp::socket socket, bool tls) {
    if (tls) return;  // a handshake would cost more than the refusal is worth
    static const char reply[] =
        "HTTP/1.1 503 Service Unavailable\r\nContent-Type: text/plain\r\nContent-Length: 5\r\n"
        "Connection: close\r\n\r\nerror";
    auto stream = std::make_shared<beast::tcp_stream>(std::move(socket));
    stream->expires_after(DRAIN_TIME);
    net::async_write(*stream, net::buffer(reply, sizeof reply - 1), [stream](beast::error_code ec, size_t) {
        if (!ec) std::make_shared<Drain>(std::move(*stream), ConnectionLimits::Ticket())->start();
    });
}

}  // namespace server
