/*
 * Answers requests whose work takes too long, from one watcher thread. watch() appends to a deque
 * in deadline order; work() drops a front entry that is already answered, or sleeps until it is
 * due and then hands on its overdue answer. The request's work and the watcher share one
 * AnswerOnce, whose mutex decides which of them comes first.
 */
#include "server/OverdueAnswers.h"

namespace server {

bool AnswerOnce::operator()(Answer a) {
    std::function<void(Answer)> done;
    {
        std::lock_guard lock(mutex_);
        // Swapping the callback out under the lock lets one caller win; it then runs unlocked.
        done.swap(done_);
    }
    if (!done) return false;
    done(std::move(a));
    return true;
}

bool AnswerOnce::answered() const {
    std::lock_guard lock(mutex_);
    return !done_;
}

OverdueAnswers::OverdueAnswers(std::chrono::steady_clock::duration bound) : bound_(bound), thread_([this] { work(); }) {}

OverdueAnswers::~OverdueAnswers() {
    std::deque<Watched> dropped;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        dropped.swap(watched_);
    }
    wake_.notify_all();
    thread_.join();
}

void OverdueAnswers::watch(std::shared_ptr<AnswerOnce> answer, Answer overdue, std::function<void()> onOverdue) {
    if (answer->answered()) return;
    bool first;
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        first = watched_.empty();
        // The deadline is taken under the lock, so entries join the deque in deadline order.
        watched_.push_back({std::chrono::steady_clock::now() + bound_, std::move(answer), std::move(overdue), std::move(onOverdue)});
    }
    // Later entries fall due after the one being waited for, so only the first has to wake the
    // watcher.
    if (first) wake_.notify_one();
}

void OverdueAnswers::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !watched_.empty(); });
        if (stopping_) return;
        // Most are answered long before their deadline: they are let go at once.
        if (watched_.front().answer->answered()) {
            watched_.pop_front();
            continue;
        }
        const auto due = watched_.front().due;
        if (wake_.wait_until(lock, due, [this] { return stopping_; })) return;
        while (!watched_.empty() && watched_.front().due <= std::chrono::steady_clock::now()) {
            Watched w = std::move(watched_.front());
            watched_.pop_front();
            // Unlocked, so a slow callback does not block watch().
            lock.unlock();
            if ((*w.answer)(std::move(w.overdue)) && w.onOverdue) w.onOverdue();
            lock.lock();
            if (stopping_) return;
        }
    }
}

}  // namespace server
