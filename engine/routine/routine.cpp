/*
 * Passes control between nested routines and the scheduler. Awaiting a child gives it the parent's
 * task and jumps straight into it, while a wait hands the innermost handle to that task's
 * scheduler. A finished child jumps back to its parent, where await_resume rethrows what the child
 * let out.
 */
#include "engine/routine/routine.h"

#include "engine/routine/routine_scheduler.h"

#include <stdexcept>

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
    if (auto parent = finished.promise().continuation) return parent;
    // The outermost routine has no parent; the no-op handle returns control to the caller of
    // resume().
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
    child.promise().task = parent.promise().task;
    child.promise().continuation = parent;
    return child;
}

void Routine::NestedAwaiter::await_resume() const {
    if (child && child.promise().exception) std::rethrow_exception(child.promise().exception);
}

namespace detail {

void Wait::await_suspend(Routine::Handle waiting) {
    RoutineTask* task = waiting.promise().task;
    if (!task) throw std::logic_error("a routine waited without being started by a behaviour");
    task->scheduler->suspend(*task, waiting, *this);
}

}  // namespace detail

}  // namespace engine
