// A fixed set of database connections shared by the request threads; a thread borrows one
// for the length of a statement or transaction. A borrower waits a bounded time: when the
// store is stuck, its callers fail with StoreBusy instead of piling up behind it.
#pragma once
#include "server/Store.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace server {

template <class Connection>
class ConnectionPool {
public:
    class Lease {
    public:
        Lease(ConnectionPool& pool, std::unique_ptr<Connection> c) : pool_(&pool), c_(std::move(c)) {}
        Lease(Lease&& other) noexcept : pool_(other.pool_), c_(std::move(other.c_)) {}
        Lease(const Lease&) = delete;
        ~Lease() {
            if (c_) pool_->giveBack(std::move(c_));
        }
        Connection& operator*() { return *c_; }
        Connection* operator->() { return c_.get(); }
        /// Drops a connection that failed; the pool opens a fresh one in its place.
        void discard() {
            c_.reset();
            pool_->replaceLost();
        }

    private:
        ConnectionPool* pool_;
        std::unique_ptr<Connection> c_;
    };

    ConnectionPool(int size, std::function<std::unique_ptr<Connection>()> open, std::chrono::milliseconds maxWait)
        : open_(std::move(open)), maxWait_(maxWait) {
        for (int i = 0; i < size; ++i) idle_.push_back(open_());
    }

    /// Throws StoreBusy when no connection came free within the pool's wait.
    Lease acquire() {
        std::unique_lock lock(mutex_);
        if (!available_.wait_for(lock, maxWait_, [&] { return !idle_.empty() || lost_ > 0; })) {
            throw StoreBusy("no database connection came free within " + std::to_string(maxWait_.count()) + " ms");
        }
        if (idle_.empty()) {
            --lost_;
            lock.unlock();
            try {
                return Lease(*this, open_());
            } catch (...) {
                replaceLost();
                throw;
            }
        }
        auto c = std::move(idle_.back());
        idle_.pop_back();
        return Lease(*this, std::move(c));
    }

private:
    void giveBack(std::unique_ptr<Connection> c) {
        {
            std::lock_guard lock(mutex_);
            idle_.push_back(std::move(c));
        }
        available_.notify_one();
    }
    void replaceLost() {
        {
            std::lock_guard lock(mutex_);
            ++lost_;
        }
        available_.notify_one();
    }

    std::function<std::unique_ptr<Connection>()> open_;
    const std::chrono::milliseconds maxWait_;
    std::mutex mutex_;
    std::condition_variable available_;
    std::vector<std::unique_ptr<Connection>> idle_;
    int lost_ = 0;
};

}  // namespace server
