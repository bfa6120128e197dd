/*
 * Workers sleep on wake_ until runErased stores a job under mutex_ and advances round_; each then
 * works out its own band, runs it unlocked and counts pending_ down. The calling thread runs band
 * 0 itself, then waits on finished_. The job fields are a single slot, so one run must end before
 * the next starts.
 */
#include "render/RowBands.h"

#include "render/UsableCores.h"

#include <algorithm>

namespace render {

unsigned RowBands::defaultHelpers() {
    // A machine with more cores than this process may use would only queue the helpers.
    const unsigned cores = usableCores();
    return cores <= 1 ? 0 : std::min(3u, cores - 1);
}

RowBands::RowBands(unsigned helpers) {
    workers_.reserve(helpers);
    for (unsigned i = 0; i < helpers; ++i) workers_.emplace_back([this, i] { work(i + 1); });
}

RowBands::~RowBands() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (auto& t : workers_) t.join();
}

void RowBands::bandOf(unsigned index, int& from, int& to) const {
    // Neighbouring bands get their shared edge from the same formula, so no row is skipped or
    // doubled: 10 rows over 4 threads end at 2, 5, 7 and 10.
    const long long rows = last_ - first_, n = threads();
    from = first_ + static_cast<int>(rows * index / n);
    to = first_ + static_cast<int>(rows * (index + 1) / n);
}

void RowBands::runErased(int first, int last, void* fn, Call call) {
    if (workers_.empty() || last - first < 2) {
        if (first < last) call(fn, first, last);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        fn_ = fn;
        call_ = call;
        first_ = first;
        last_ = last;
        pending_ = static_cast<unsigned>(workers_.size());
        ++round_;
    }
    wake_.notify_all();
    int from = 0, to = 0;
    bandOf(0, from, to);
    call(fn, from, to);
    // fn points at the caller's callable, so returning before pending_ is 0 would leave workers a
    // dangling pointer.
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this] { return pending_ == 0; });
}

void RowBands::work(unsigned index) {
    unsigned seen = 0;
    while (true) {
        int from = 0, to = 0;
        void* fn = nullptr;
        Call call = nullptr;
        {
            std::unique_lock lock(mutex_);
            // Comparing rounds ignores spurious wake-ups and still catches a notification sent
            // before this wait.
            wake_.wait(lock, [&] { return stop_ || round_ != seen; });
            if (stop_) return;
            seen = round_;
            bandOf(index, from, to);
            fn = fn_;
            call = call_;
        }
        if (from < to) call(fn, from, to);
        {
            std::lock_guard lock(mutex_);
            if (--pending_ == 0) finished_.notify_one();
        }
    }
}

}  // namespace render
