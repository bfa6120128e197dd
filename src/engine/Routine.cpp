/*
 * Schedules coroutines by polling. A co_await stores its wait condition in the routine's promise,
 * and resumeDue() tests each condition and resumes those that are due. Entries own the coroutine
 * frames from start() on. Stopping or finishing only marks an entry; sweep() destroys the frame
 * later, after the resume loop, so a frame isn't freed while it may still be running.
 */
#include "engine/Routine.h"

#include "engine/Log.h"
#include "engine/Time.h"

#include <exception>

namespace engine {

namespace {
// Small tolerance so that 60 steps of 1/60 s count as one second.
constexpr double TIME_EPSILON = 1e-6;
}  // namespace

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrows the exception in flight to learn its type. Since nothing escapes, the coroutine
        // goes on to its final suspend and is then swept like one that finished normally.
        throw;
    } catch (const std::exception& e) {
        Log::line(std::string("Routine ended by an error: ") + e.what());
    } catch (...) {
        Log::line("Routine ended by an unknown error");
    }
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    const Time& t = p.scheduler->time();
    if (seconds <= 0) {
        p.wait = Routine::promise_type::Wait::Frame;
        p.waitFrame = t.frameCount();
        return;
    }
    p.wait = Routine::promise_type::Wait::Seconds;
    // Measured from the moment of the wait, not from a frame count: a 0.5 s wait begun at 10.0 is
    // due in the first frame at or after 10.5.
    p.waitBegan = t.timePrecise();
    p.waitSeconds = seconds;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Routine::promise_type::Wait::Frame;
    p.waitFrame = p.scheduler->time().frameCount();
}

void WaitUntil::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = Routine::promise_type::Wait::Until;
    p.until = done;
    // Only the pointer is kept, so the context must outlive the wait. WaitFor meets this because
    // its shared_ptr sits in the suspended coroutine's frame.
    p.untilContext = context;
    p.waitFrame = p.scheduler->time().frameCount();
}

Routines::~Routines() { clear(); }

void Routines::clear() {
    for (auto& e : entries_)
        if (e.handle) e.handle.destroy();
    entries_.clear();
}

RoutineHandle Routines::start(Routine routine, std::weak_ptr<void> owner) {
    Routine::Handle h = routine.release();
    if (!h) return 0;
    h.promise().scheduler = this;
    RoutineHandle id = nextId_++;
    // An empty weak_ptr also reports expired; the flag lets resumeDue() tell a routine without an
    // owner from one whose owner has gone.
    bool hasOwner = !owner.expired();
    entries_.push_back({id, h, std::move(owner), hasOwner, false});
    h.resume();
    if (h.done()) {
        // Finished without waiting; freed at the next sweep, never here, because the caller
        // may itself be a routine in the middle of running.
        for (auto& e : entries_)
            if (e.id == id) e.stopped = true;
        needsSweep_ = true;
    }
    return id;
}

void Routines::stop(RoutineHandle handle) {
    for (auto& e : entries_)
        if (e.id == handle && !e.stopped) {
            e.stopped = true;
            needsSweep_ = true;
        }
}

bool Routines::isRunning(RoutineHandle handle) const {
    for (auto& e : entries_)
        if (e.id == handle) return !e.stopped;
    return false;
}

bool Routines::due(const Routine::promise_type& p) const {
    using W = Routine::promise_type::Wait;
    switch (p.wait) {
        case W::Seconds: return time_.timePrecise() - p.waitBegan + TIME_EPSILON >= p.waitSeconds;
        // Strictly later, so a wait begun in this frame before resumeDue() isn't ended by it in
        // the same frame.
        case W::Frame: return time_.frameCount() > p.waitFrame;
        case W::Until: return time_.frameCount() > p.waitFrame && p.until(p.untilContext);
        case W::None: return true;
    }
    return true;
}

void Routines::resumeDue() {
    // Routines started while resuming are appended and have already run to their first wait.
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = entries_[i];
        if (e.stopped) continue;
        if (e.hasOwner && e.owner.expired()) {
            e.stopped = true;
            needsSweep_ = true;
            continue;
        }
        if (!due(e.handle.promise())) continue;
        Routine::Handle h = e.handle;  // the entry may move if the routine starts others
        h.resume();
        if (h.done()) {
            // Indexed afresh, as the reference e may dangle after the resume.
            entries_[i].stopped = true;
            needsSweep_ = true;
        }
    }
    sweep();
}

void Routines::sweep() {
    if (!needsSweep_) return;
    needsSweep_ = false;
    std::erase_if(entries_, [](Entry& e) {
        if (!e.stopped) return false;
        if (e.handle) e.handle.destroy();
        return true;
    });
}

}  // namespace engine
