/*
 * Gives a behaviour access to the runtime's scheduler for its own routines: starting requires an
 * active object that is not being destroyed, and a handle is passed on only when it is in this
 * behaviour's list.
 */
#include "engine/scene/behaviour.h"

#include "engine/platform/log.h"
#include "engine/scene/contained_call.h"
#include "engine/scene/object.h"
#include "engine/scene/runtime.h"

namespace engine {

RoutineHandle Behaviour::startRoutine(Routine routine) {
    if (!object().activeInHierarchy() || object().destroying()) {
        log::warning("routine not started: object '{}' is {}", object().name(),
                     object().destroying() ? "being destroyed" : "inactive");
        // The routine was created suspended, so none of its body has run; the caller gets an empty
        // handle.
        return {};
    }
    Lifecycle::PassScope pass(runtime().lifecycle());
    return runtime().routines().start(*this, std::move(routine));
}

void Behaviour::stopRoutine(RoutineHandle handle) {
    // Only this behaviour's own routines can be stopped through it.
    for (RoutineHandle own : ownedRoutines()) {
        if (own == handle) {
            runtime().routines().stop(handle);
            // Leaves the loop at once, because stop may have erased from the list being walked.
            return;
        }
    }
}

void Behaviour::stopAllRoutines() {
    if (!ownedRoutines().empty()) runtime().routines().stopAll(*this);
}

void Behaviour::routineFailed(std::string_view what, std::exception_ptr failure) {
    reportHandlerFailure(*this, what, std::move(failure));
}

bool Behaviour::routineRunning(RoutineHandle handle) const {
    for (RoutineHandle own : ownedRoutines()) {
        if (own == handle) return runtime().routines().running(handle);
    }
    return false;
}

}  // namespace engine
