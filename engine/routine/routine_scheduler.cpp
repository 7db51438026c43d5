/*
 * Runs routines in reusable task slots and resumes them when their waits fall due. start gives a
 * routine a slot and runs it to its first wait, where suspend queues an entry of slot and
 * generation. resumeDue and resumeEndOfFrame later look the entry up with find and continue the
 * routine through resume. Stopping a routine leaves its queue entry behind; the entry is dropped
 * when its generation no longer matches. finish ends a routine and updates slot, owner list and
 * running count together.
 */
#include "engine/routine/routine_scheduler.h"

#include "engine/platform/time.h"
#include "engine/routine/routine_owner.h"

#include <algorithm>

namespace engine {

namespace {

// Fixed frame times add up with rounding error; a wait counts as over this close to its end.
constexpr double kWakeTolerance = 1e-6;

}  // namespace

RoutineScheduler::~RoutineScheduler() {
    for (auto& task : tasks_) {
        if (task->generation != 0 && task->root) {
            // Cleared before the frame goes, so a local's destructor that stops this routine finds
            // nothing to destroy a second time.
            task->generation = 0;
            task->root.destroy();
        }
    }
}

RoutineHandle RoutineScheduler::start(RoutineOwner& owner, Routine routine) {
    Routine::Handle root = routine.release();
    if (!root) return {};
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(tasks_.size());
        // Tasks are held by pointer, so a reference to one stays valid when a running routine
        // starts another and the vector grows.
        tasks_.push_back(std::make_unique<detail::RoutineTask>());
        tasks_.back()->slot = slot;
    }
    detail::RoutineTask& task = *tasks_[slot];
    // Generations never repeat soon, so a stale handle cannot stop a newer routine.
    if (++lastGeneration_ == 0) ++lastGeneration_;
    task.generation = lastGeneration_;
    task.scheduler = this;
    task.owner = &owner;
    task.root = root;
    task.waiting = root;
    task.stopRequested = false;
    root.promise().task = &task;
    ++running_;
    const RoutineHandle handle{slot, task.generation};
    owner.routines_.push_back(handle);
    // An exception thrown before the first wait leaves through here to the caller of start; later
    // ones go to the owner.
    resume(task);
    return running(handle) ? handle : RoutineHandle{};
}

detail::RoutineTask* RoutineScheduler::find(RoutineHandle handle) const {
    if (!handle || handle.slot >= tasks_.size()) return nullptr;
    detail::RoutineTask* task = tasks_[handle.slot].get();
    return task->generation == handle.generation ? task : nullptr;
}

bool RoutineScheduler::running(RoutineHandle handle) const {
    const detail::RoutineTask* task = find(handle);
    return task && !task->stopRequested;
}

void RoutineScheduler::stop(RoutineHandle handle) {
    detail::RoutineTask* task = find(handle);
    if (!task) return;
    // A routine that stops itself (or whose object it deactivates) ends at its next wait.
    if (task->running) {
        task->stopRequested = true;
    } else {
        finish(*task);
    }
}

void RoutineScheduler::stopAll(RoutineOwner& owner) {
    // Works on a copy, because finish erases from the owner's list during the loop.
    const std::vector<RoutineHandle> handles = owner.routines_;
    for (RoutineHandle handle : handles)
        stop(handle);
}

void RoutineScheduler::suspend(detail::RoutineTask& task, std::coroutine_handle<> waiting,
                               detail::Wait& wait) {
    task.waiting = waiting;
    task.kind = wait.kind;
    task.sinceFrame = time_.frameCount();
    task.condition = std::move(wait.condition);
    switch (wait.kind) {
        case WaitKind::GameTime:
            // A 0.5 s wait begun at 10.0 wakes at 10.5; with the tolerance, due already accepts
            // 10.4999995.
            task.wakeAt = time_.time() + wait.seconds;
            break;
        case WaitKind::RealTime:
            task.wakeAt = time_.unscaledTime() + wait.seconds;
            break;
        default:
            task.wakeAt = 0.0;
    }
    (wait.kind == WaitKind::EndOfFrame ? endOfFrameWaits_ : frameWaits_)
        .push_back({task.slot, task.generation});
}

bool RoutineScheduler::due(const detail::RoutineTask& task) const {
    // Checked before the kind, so even a wait of zero or negative seconds, whose wake time has
    // already passed, holds until a later frame.
    if (task.sinceFrame >= time_.frameCount()) return false;
    switch (task.kind) {
        case WaitKind::NextFrame:
        case WaitKind::EndOfFrame:
            return true;
        case WaitKind::GameTime:
            return time_.time() + kWakeTolerance >= task.wakeAt;
        case WaitKind::RealTime:
            return time_.unscaledTime() + kWakeTolerance >= task.wakeAt;
        case WaitKind::Condition:
            return task.condition();
    }
    return false;
}

void RoutineScheduler::resumeDue() {
    // Waits begun while resuming land in frameWaits_ and are looked at from the next frame on.
    std::vector<Entry> current = std::exchange(frameWaits_, std::move(spareCurrent_));
    frameWaits_.clear();
    std::vector<Entry> kept = std::move(spareKept_);
    kept.clear();
    std::size_t next = 0;
    // Keeps the order of waits: those not due (and not yet looked at) before those begun now.
    auto settle = [&] {
        kept.insert(kept.end(), current.begin() + static_cast<std::ptrdiff_t>(next), current.end());
        // With waits A, B and C of which only B is due, and B waiting again, the new order is A,
        // C, B.
        kept.insert(kept.end(), frameWaits_.begin(), frameWaits_.end());
        frameWaits_.swap(kept);
        kept.clear();
        current.clear();
        spareKept_ = std::move(kept);
        spareCurrent_ = std::move(current);
    };
    while (next < current.size()) {
        const Entry entry = current[next++];
        detail::RoutineTask* task = find({entry.slot, entry.generation});
        if (!task) continue;
        // Taken now because finish clears the task's owner, which is still needed to report the
        // failure.
        RoutineOwner& owner = *task->owner;
        bool ready = false;
        try {
            ready = due(*task);
        } catch (...) {
            finish(*task);  // a throwing condition ends its routine
            owner.routineFailed("the wait of a routine", std::current_exception());
            continue;
        }
        if (ready) {
            resumeContained(*task);
        } else {
            kept.push_back(entry);
        }
    }
    settle();
}

void RoutineScheduler::resumeEndOfFrame() {
    std::vector<Entry> current;
    // The queue is emptied first, so an end-of-frame wait begun by a routine resumed here stays
    // for the next call.
    current.swap(endOfFrameWaits_);
    for (std::size_t i = 0; i < current.size(); ++i) {
        detail::RoutineTask* task = find({current[i].slot, current[i].generation});
        if (!task) continue;
        resumeContained(*task);
    }
}

void RoutineScheduler::resumeContained(detail::RoutineTask& task) {
    RoutineOwner& owner = *task.owner;
    try {
        resume(task);
    } catch (...) {
        owner.routineFailed("a routine", std::current_exception());
    }
}

void RoutineScheduler::resume(detail::RoutineTask& task) {
    // While this is set, stop only records the request: destroying a coroutine that is executing
    // is undefined behaviour.
    task.running = true;
    // Must come before the resume, during which the routine may store its next condition here.
    task.condition = nullptr;
    task.waiting.resume();
    task.running = false;
    if (task.root.done()) {
        // Copied out first, since finish destroys the frame that holds the exception.
        const std::exception_ptr failure = task.root.promise().exception;
        finish(task);
        if (failure) std::rethrow_exception(failure);
    } else if (task.stopRequested) {
        // The routine stopped itself and has now reached a wait, so its frame can be destroyed;
        // the entry that wait queued goes stale.
        finish(task);
    }
}

void RoutineScheduler::finish(detail::RoutineTask& task) {
    // Free the slot before destroying the frame: destructors of its locals may stop routines.
    Routine::Handle root = std::exchange(task.root, {});
    // The handle is rebuilt from the generation, so this has to precede the reset below.
    std::erase(task.owner->routines_, RoutineHandle{task.slot, task.generation});
    task.generation = 0;
    task.owner = nullptr;
    task.waiting = {};
    task.condition = nullptr;
    freeSlots_.push_back(task.slot);
    --running_;
    // Nested routines held in this frame are destroyed with it, through their own destructors. The
    // task is not touched afterwards, as its slot may already serve a new routine.
    root.destroy();
}

}  // namespace engine
