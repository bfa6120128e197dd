// Deadlines of an I/O thread's connections, checked by one coarse timer per thread. A
// connection moves its deadline several times per request; with a system timer per move
// (each one a syscall and a heap operation) that alone cost a tenth of a request.
#pragma once
#include <boost/asio/execution_context.hpp>
#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/query.hpp>
#include <boost/asio/execution/context.hpp>
#include <boost/asio/steady_timer.hpp>

#include <chrono>
#include <memory>
#include <vector>

namespace server {

/// What a deadline ends: the connection closes its socket, failing what it waits for.
class Expiring {
public:
    using Clock = std::chrono::steady_clock;
    virtual ~Expiring() = default;
    virtual void expire() = 0;

    void expiresAfter(Clock::duration d) { deadline_ = Clock::now() + d; }
    void neverExpires() { deadline_ = Clock::time_point::max(); }
    Clock::time_point deadline() const { return deadline_; }

private:
    Clock::time_point deadline_ = Clock::time_point::max();
};

/// One per io_context (an Asio service): its connections and the timer that sweeps them.
/// Used only from that context's own thread.
class Deadlines : public boost::asio::execution_context::service {
public:
    static inline boost::asio::execution_context::id id;
    explicit Deadlines(boost::asio::execution_context& owner) : service(owner) {}

    /// The deadlines of the context `executor` runs on.
    static Deadlines& of(const boost::asio::any_io_executor& executor) {
        return boost::asio::use_service<Deadlines>(boost::asio::query(executor, boost::asio::execution::context));
    }

    /// Watches `connection` until it is gone; `tick` is how late a deadline may be noticed.
    void watch(const boost::asio::any_io_executor& executor, std::weak_ptr<Expiring> connection, std::chrono::milliseconds tick);

private:
    void shutdown() override;
    void arm();
    void sweep();

    std::unique_ptr<boost::asio::steady_timer> timer_;
    std::chrono::milliseconds tick_{250};
    std::vector<std::weak_ptr<Expiring>> watched_;
    bool armed_ = false, shut_ = false;
};

}  // namespace server
