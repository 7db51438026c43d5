#pragma once
// Routine: a timed sequence run by a behaviour on the main loop, written as a C++20 coroutine.
//
//   engine::Routine blink(float period) {
//       for (;;) { toggle(); co_await engine::seconds(period); }
//   }
//   startRoutine(blink(0.5f));
//
// A routine may co_await another routine (the caller resumes when it ends). Routines end when
// stopped, when their behaviour's object is deactivated, or when it is destroyed; their locals
// are destroyed then. Waits always end in a later frame than the one they began in.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class RoutineScheduler;

namespace detail {
struct RoutineTask;
}

// Identifies a started routine; an empty handle refers to nothing.
struct RoutineHandle {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;  // 0: empty
    explicit operator bool() const { return generation != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

class [[nodiscard]] Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        detail::RoutineTask* task = nullptr;
        std::coroutine_handle<> continuation;  // the routine awaiting this one, if any
        std::exception_ptr exception;

        Routine get_return_object() { return Routine{Handle::from_promise(*this)}; }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() { exception = std::current_exception(); }
    };

    // Awaiting a routine runs it inside the awaiting one, sharing its owner.
    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const;
    };

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    NestedAwaiter operator co_await() const& noexcept { return {handle_}; }
    NestedAwaiter operator co_await() const&& noexcept { return {handle_}; }

  private:
    friend class RoutineScheduler;
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle release() { return std::exchange(handle_, {}); }

    Handle handle_;
};

// What a suspended routine waits for.
enum class WaitKind : std::uint8_t { NextFrame, GameTime, RealTime, Condition, EndOfFrame };

namespace detail {

// Awaiter shared by the wait functions below.
struct Wait {
    WaitKind kind;
    double seconds = 0.0;
    std::function<bool()> condition;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle waiting);
    void await_resume() const noexcept {}
};

}  // namespace detail

// Resumes once `t` seconds of game time (scaled by the time scale) have passed; t <= 0 resumes
// at the next frame. A time scale of 0 holds the wait.
inline detail::Wait seconds(double t) {
    return {WaitKind::GameTime, t, {}};
}
// Like seconds() but counts real time, unaffected by the time scale.
inline detail::Wait secondsRealtime(double t) {
    return {WaitKind::RealTime, t, {}};
}
// Resumes in the routine slot of the next frame.
inline detail::Wait nextFrame() {
    return {WaitKind::NextFrame, 0.0, {}};
}
// Resumes after this frame was rendered (the next frame's end when already past rendering).
inline detail::Wait endOfFrame() {
    return {WaitKind::EndOfFrame, 0.0, {}};
}
// Resumes in the first later frame in which `condition` returns true (checked once a frame).
inline detail::Wait until(std::function<bool()> condition) {
    return {WaitKind::Condition, 0.0, std::move(condition)};
}

}  // namespace engine
