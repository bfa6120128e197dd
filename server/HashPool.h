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
    /// A job whose `wanted` turns false while it waits (its client was answered meanwhile) is
    /// let go unrun, and neither counts as queued nor takes a place in the queue.
    bool submit(std::function<void()> job, std::function<bool()> wanted = {});
    size_t queued() const;

private:
    struct Job {
        std::function<void()> run;
        std::function<bool()> wanted;  // empty: always
        bool isWanted() const { return !wanted || wanted(); }
    };
    void work();

    const size_t maxQueued_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace server
