// A gate the code under test passes through and a test holds shut: whatever reaches it
// stands still where it runs (a store call, a hash) until the test opens it.
#pragma once
#include <condition_variable>
#include <mutex>

class ShutGate {
public:
    void shut() {
        std::lock_guard lock(mutex_);
        open_ = false;
    }
    void open() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }
    /// Waits while the gate is shut.
    void pass() {
        std::unique_lock lock(mutex_);
        ++waiting_;
        opened_.wait(lock, [this] { return open_; });
        --waiting_;
    }
    /// Callers standing at the shut gate now.
    int waiting() {
        std::lock_guard lock(mutex_);
        return waiting_;
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = true;
    int waiting_ = 0;
};
