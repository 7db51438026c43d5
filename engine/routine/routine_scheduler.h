#pragma once
// Runs the routines of every behaviour of a runtime: starts them, keeps their waits and resumes
// them in the routine and end-of-frame slots of the frame.

#include "engine/routine/routine.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class RoutineOwner;
class Time;

namespace detail {

struct RoutineTask {
    RoutineScheduler* scheduler = nullptr;
    RoutineOwner* owner = nullptr;
    Routine::Handle root;
    std::coroutine_handle<> waiting;  // innermost suspended routine of the nest
    WaitKind kind = WaitKind::NextFrame;
    double wakeAt = 0.0;
    std::function<bool()> condition;
    std::int64_t sinceFrame = 0;
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;  // 0 while the slot is free
    bool running = false;
    bool stopRequested = false;
};

}  // namespace detail

class RoutineScheduler {
  public:
    explicit RoutineScheduler(const Time& time) : time_(time) {}
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Runs the routine up to its first wait. Returns an empty handle when it ended already.
    RoutineHandle start(RoutineOwner& owner, Routine routine);
    void stop(RoutineHandle handle);
    void stopAll(RoutineOwner& owner);
    bool running(RoutineHandle handle) const;
    std::size_t runningCount() const { return running_; }

    // The frame's routine slot: resumes every wait that began in an earlier frame and is due.
    void resumeDue();
    // The end-of-frame slot: resumes the end-of-frame waits that began before this slot.
    void resumeEndOfFrame();

    // Called by the awaiters when a routine suspends.
    void suspend(detail::RoutineTask& task, std::coroutine_handle<> waiting, detail::Wait& wait);

  private:
    struct Entry {
        std::uint32_t slot;
        std::uint32_t generation;
    };

    detail::RoutineTask* find(RoutineHandle handle) const;
    bool due(const detail::RoutineTask& task) const;
    void resume(detail::RoutineTask& task);
    // Resumes during a frame: what the routine lets out goes to its owner, not to the caller.
    void resumeContained(detail::RoutineTask& task);
    void finish(detail::RoutineTask& task);

    const Time& time_;
    std::vector<std::unique_ptr<detail::RoutineTask>> tasks_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<Entry> frameWaits_;
    std::vector<Entry> endOfFrameWaits_;
    std::vector<Entry> spareCurrent_;  // buffers reused by resumeDue
    std::vector<Entry> spareKept_;
    std::size_t running_ = 0;
    std::uint32_t lastGeneration_ = 0;
};

}  // namespace engine
