/*
 * Owns the I/O threads and takes them from set-up to an orderly stop. The constructor settles the
 * connection cap, the contexts, TLS and the listener; bind opens the port; run starts the threads
 * and blocks until stop sets a flag guarded by mutex_. The first context hosts the listener, while
 * connections are spread over all of them in turn. On the way out run closes the listener and
 * gives busy sessions a grace period before it stops the contexts and joins the threads.
 */
#include "server/HttpServer.h"

#include "server/HttpListener.h"
#include "server/Store.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ssl/context.hpp>

#include <sys/resource.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace server {
namespace {

namespace net = boost::asio;

constexpr int FILES_KEPT_FREE = 256;  // for the store, the log and the listener
constexpr std::chrono::seconds STOP_GRACE{5};
constexpr std::chrono::seconds REFUSED_LINE_INTERVAL{1};

const char* refusalText(ConnectionLimits::Verdict v) {
    return v == ConnectionLimits::Verdict::TooManyFromAddress ? "too many connections from this address" : "too many connections";
}

int ioThreads(int configured) {
    if (configured > 0) return configured;
    // hardware_concurrency may return 0 when the count is unknown; one thread is used then.
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace

int raiseFileLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 1024;
    if (limit.rlim_cur < limit.rlim_max) {
        // Raised on a copy, so a failed setrlimit leaves the old limit to be reported.
        rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max;
        if (setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
    }
    // An unlimited value would not fit an int, so the result is capped at 1073741824.
    return static_cast<int>(std::min<rlim_t>(limit.rlim_cur, 1 << 30));
}

// One context per I/O thread: a connection stays on the thread that accepted it for good.
struct HttpServer::Io {
    std::vector<std::unique_ptr<net::io_context>> contexts;
    std::atomic<size_t> next{0};
    std::unique_ptr<net::ssl::context> tls;
    SessionContext sessions;
    std::shared_ptr<HttpListener> listener;

    Io(int threads, HttpRouter& router, const HttpLimits& limits) : sessions{router, limits} {
        for (int i = 0; i < threads; ++i) contexts.push_back(std::make_unique<net::io_context>(1));
    }
    // Goes round in turn: with three contexts the picks are 0, 1, 2, 0.
    net::io_context& pick() { return *contexts[next++ % contexts.size()]; }
};

HttpServer::HttpServer(const ServerConfig& config, HttpRouter& router, ServerLog& log)
    : config_(config), log_(log), limits_(config.http.connections, config.http.connectionsPerAddress, config.trustedProxies.ranges()) {
    // With a file limit of 4096 and 10 database connections, 4096 - 256 - 10 leaves a cap of 3830.
    limits_.capTotal(raiseFileLimit() - FILES_KEPT_FREE - config.dbConnections);
    io_ = std::make_unique<Io>(ioThreads(config.threads), router, config_.http);
    if (!config.tlsCert.empty()) {
        try {
            io_->tls = std::make_unique<net::ssl::context>(net::ssl::context::tls_server);
            // Leaves TLS 1.2 and newer.
            io_->tls->set_options(net::ssl::context::default_workarounds | net::ssl::context::no_sslv2 | net::ssl::context::no_sslv3 |
                                  net::ssl::context::no_tlsv1 | net::ssl::context::no_tlsv1_1);
            io_->tls->use_certificate_chain_file(config.tlsCert);
            io_->tls->use_private_key_file(config.tlsKey, net::ssl::context::pem);
        } catch (const boost::system::system_error&) {
            throw StoreError("TLS certificate or key could not be read");
        }
    }
    // The callbacks hold raw pointers to the Io and to this server, so both must outlive the I/O
    // threads. A null tls pointer makes the listener serve plain HTTP.
    io_->listener = std::make_shared<HttpListener>(
        *io_->contexts.front(), [io = io_.get()]() -> net::io_context& { return io->pick(); }, io_->sessions, limits_, io_->tls.get(),
        [this](const std::string& address, ConnectionLimits::Verdict v) { logRefused(address, v); });
}

void HttpServer::logRefused(const std::string& address, ConnectionLimits::Verdict verdict) {
    // A crowd turned away at the door leaves a line a second, not one per connection.
    std::lock_guard lock(refusedMutex_);
    ++refusedUnlogged_;
    const auto now = std::chrono::steady_clock::now();
    if (now - lastRefusedLine_ < REFUSED_LINE_INTERVAL) return;
    std::string line = "connection from " + address + " refused: " + refusalText(verdict);
    // If 40 refusals follow a logged one within the second, the next one after it logs 41,
    // counting itself.
    if (refusedUnlogged_ > 1) line += " (" + std::to_string(refusedUnlogged_) + " refused since the last such line)";
    log_.line(line);
    lastRefusedLine_ = now;
    refusedUnlogged_ = 0;
}

HttpServer::~HttpServer() {
    // This only asks; it does not wait for run, which must have returned before the server is
    // destroyed.
    stop();
    io_.reset();  // its connections first: they hold tickets of limits_
}

int HttpServer::bind() {
    std::string error;
    const int port = io_->listener->listen(config_.host, config_.port, error);
    if (port < 0) {
        log_.line("listen: " + error);
    }
    std::lock_guard lock(mutex_);
    bound_ = port >= 0;
    return port;
}

bool HttpServer::run() {
    {
        std::lock_guard lock(mutex_);
        if (!bound_) return false;
        // A stop that came before run counts as a clean end. The flag is never cleared, so a
        // stopped server cannot be run again.
        if (stopRequested_) return true;
    }
    std::vector<net::executor_work_guard<net::io_context::executor_type>> work;
    // Without a guard, a context that has no connection yet would run out of work and its thread
    // would end.
    for (auto& c : io_->contexts) work.push_back(net::make_work_guard(*c));
    io_->listener->start();
    std::vector<std::thread> threads;
    for (auto& c : io_->contexts) threads.emplace_back([context = c.get()] { context->run(); });
    running_ = true;
    {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stopRequested_; });
    }
    io_->sessions.stopping = true;
    io_->listener->stop();
    const auto giveUp = std::chrono::steady_clock::now() + STOP_GRACE;
    // The contexts keep running during this wait, since the requests in flight need them to
    // finish; whatever is still busy after five seconds is cut off.
    while (io_->sessions.busy > 0 && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The work guards are still held, so the threads would not leave run by themselves and the
    // joins would hang.
    for (auto& c : io_->contexts) c->stop();
    for (auto& t : threads) t.join();
    running_ = false;
    return true;
}

void HttpServer::stop() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so that run cannot miss it between testing the flag and going to
        // sleep.
        stopRequested_ = true;
    }
    wake_.notify_all();
}

}  // namespace server
