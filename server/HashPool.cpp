#include "server/HashPool.h"

#include <algorithm>

namespace server {

HashPool::HashPool(int threads, size_t maxQueued) : maxQueued_(maxQueued) {
    for (int i = 0; i < std::max(1, threads); ++i) threads_.emplace_back([this] { work(); });
}

HashPool::~HashPool() {
    std::deque<Job> dropped;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        dropped.swap(jobs_);
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
    // `dropped` goes last, outside the lock: a job's captures may own a connection.
}

bool HashPool::submit(std::function<void()> job, std::function<bool()> wanted) {
    std::deque<Job> unwanted;  // let go outside the lock: a job's captures may own a connection
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return false;
        if (jobs_.size() >= maxQueued_) {
            // Full: only now is the queue searched for jobs no one waits for any more.
            for (auto it = jobs_.begin(); it != jobs_.end();) {
                if (it->isWanted()) {
                    ++it;
                } else {
                    unwanted.push_back(std::move(*it));
                    it = jobs_.erase(it);
                }
            }
            if (jobs_.size() >= maxQueued_) return false;
        }
        jobs_.push_back({std::move(job), std::move(wanted)});
    }
    wake_.notify_one();
    return true;
}

size_t HashPool::queued() const {
    std::lock_guard lock(mutex_);
    size_t n = 0;
    for (const auto& j : jobs_) n += j.isWanted();
    return n;
}

void HashPool::work() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        if (job.isWanted()) job.run();
    }
}

}  // namespace server
