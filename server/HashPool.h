// A few threads of their own for the slow work of account requests (password hashing and the
// account's store writes). The I/O threads only hand work over: a login flood waits here
// while rankings and pages keep being answered.
// The campaign requests, which read videos from disk, and the requests waiting on a store
// read (the store lane) run on pools of this kind too.
#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace server {

class HashPool {
public:
    HashPool(int threads, size_t maxQueued);
    /// Stops the threads; work still queued is dropped unrun.
    ~HashPool();
    HashPool(const HashPool&) = delete;
    HashPool& operator=(const HashPool&) = delete;

    /// Queues `job`; false (and `job` dropped) when the queue is full or the pool stopping.
    bool submit(std::function<void()> job);
    size_t queued() const;

private:
    void work();

    const size_t maxQueued_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace server
