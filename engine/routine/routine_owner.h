#pragma once
// RoutineOwner: what routines run for (every behaviour is one). The scheduler keeps in it the
// handles of the owner's running routines, so the owner stops and asks after only its own, and
// stopping all of them needs no search through every routine.

#include "engine/routine/routine.h"

#include <exception>
#include <string_view>
#include <vector>

namespace engine {

class RoutineOwner {
  protected:
    RoutineOwner() = default;
    ~RoutineOwner() = default;

    // A routine of this owner let `failure` out of `what` (its wait or its body) during a frame;
    // the routine is over and the frame goes on. The owner reports it under its own name.
    virtual void routineFailed(std::string_view what, std::exception_ptr failure) = 0;

    // The owner's running routines, oldest first.
    const std::vector<RoutineHandle>& ownedRoutines() const { return routines_; }

  private:
    friend class RoutineScheduler;

    std::vector<RoutineHandle> routines_;
};

}  // namespace engine
