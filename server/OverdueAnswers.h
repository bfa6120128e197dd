// A request whose answer waits on the store is answered in time however stuck the store is:
// when its work has not answered within the bound, the client gets the overdue answer (a
// 503) and the late one is dropped. A held store then costs a client a bounded wait, not
// its connection's whole time.
#pragma once
#include "server/Answer.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace server {

/// Hands an answer on at most once, whichever of the work and its deadline comes first. The
/// callback (and what it holds of the connection) is let go as soon as it has run.
class AnswerOnce {
public:
    explicit AnswerOnce(std::function<void(Answer)> done) : done_(std::move(done)) {}
    /// False, and `a` dropped, when it was answered already.
    bool operator()(Answer a);
    bool answered() const;

private:
    mutable std::mutex mutex_;
    std::function<void(Answer)> done_;
};

class OverdueAnswers {
public:
    explicit OverdueAnswers(std::chrono::steady_clock::duration bound);
    /// Stops the watcher; requests still watched are left to their work.
    ~OverdueAnswers();
    OverdueAnswers(const OverdueAnswers&) = delete;
    OverdueAnswers& operator=(const OverdueAnswers&) = delete;

    /// Gives `overdue` to `answer` once the bound has passed, unless it was answered before;
    /// `onOverdue` runs (for the log) only when that answer was the one handed on.
    void watch(std::shared_ptr<AnswerOnce> answer, Answer overdue, std::function<void()> onOverdue);
    std::chrono::steady_clock::duration bound() const { return bound_; }

private:
    struct Watched {
        std::chrono::steady_clock::time_point due;
        std::shared_ptr<AnswerOnce> answer;
        Answer overdue;
        std::function<void()> onOverdue;
    };
    void work();

    const std::chrono::steady_clock::duration bound_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Watched> watched_;  // in deadline order: every one is given the same bound
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace server
