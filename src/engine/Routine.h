// Routines: C++20 coroutines that wait for game time, a frame or a condition, resumed on the
// main thread once per frame after the components' updates, in the order they were started.
//
//   engine::Routine blink(Thing& t) {
//       co_await engine::waitSeconds(0.5f);
//       t.toggle();
//   }
//   startRoutine(blink(*this));
#pragma once
#include <coroutine>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Routines;
class Time;

struct Routine {
    struct promise_type {
        enum class Wait { None, Seconds, Frame, Until };
        Wait wait = Wait::None;
        double waitBegan = 0;  // game time the wait started
        double waitSeconds = 0;
        std::int64_t waitFrame = 0;  // frame in which the wait started
        bool (*until)(const void*) = nullptr;
        const void* untilContext = nullptr;
        Routines* scheduler = nullptr;

        Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& o) noexcept : handle(o.handle) { o.handle = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle) handle.destroy();
            handle = o.handle;
            o.handle = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle) handle.destroy();
    }
    Handle release() {
        Handle h = handle;
        handle = {};
        return h;
    }
    Handle handle{};
};

using RoutineHandle = unsigned long long;

/// Waits `seconds` of game time; the wait ends at the first frame at which at least that much
/// game time has passed. Zero or less waits one frame.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
inline WaitSeconds waitSeconds(double seconds) { return {seconds}; }

/// Waits until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
inline NextFrame nextFrame() { return {}; }

/// Waits until `done(context)` answers true, checked once per frame.
struct WaitUntil {
    bool (*done)(const void*);
    const void* context;
    bool await_ready() const { return done(context); }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

/// Waits for anything with `bool isDone() const` held by shared_ptr (a web request).
template <class T>
struct WaitFor {
    std::shared_ptr<T> target;
    bool await_ready() const { return !target || target->isDone(); }
    void await_suspend(Routine::Handle h) const noexcept { WaitUntil{&WaitFor::check, target.get()}.await_suspend(h); }
    void await_resume() const noexcept {}
    static bool check(const void* p) { return static_cast<const T*>(p)->isDone(); }
};
template <class T>
WaitFor<T> waitFor(std::shared_ptr<T> target) {
    return {std::move(target)};
}

/// The scheduler. One per Engine.
class Routines {
public:
    explicit Routines(const Time& time) : time_(time) {}
    ~Routines();
    Routines(const Routines&) = delete;
    Routines& operator=(const Routines&) = delete;

    /// Runs the routine to its first wait now. The routine ends early if `owner` expires.
    RoutineHandle start(Routine routine, std::weak_ptr<void> owner = {});
    /// Ends a routine without resuming it again. Unknown or finished handles are ignored.
    void stop(RoutineHandle handle);
    bool isRunning(RoutineHandle handle) const;
    /// Resumes every routine whose wait is over, in start order.
    void resumeDue();
    size_t count() const { return entries_.size(); }
    void clear();

    const Time& time() const { return time_; }

private:
    struct Entry {
        RoutineHandle id;
        Routine::Handle handle;
        std::weak_ptr<void> owner;
        bool hasOwner;
        bool stopped;
    };
    bool due(const Routine::promise_type& p) const;
    void sweep();

    const Time& time_;
    std::vector<Entry> entries_;
    RoutineHandle nextId_ = 1;
    bool needsSweep_ = false;
};

}  // namespace engine
