#pragma once
// Behaviour: a component with per-frame handlers, physics and particle hooks and routines.
// Per-frame handlers are opt-in by overriding: a behaviour that does not override update()
// (or fixedUpdate()/lateUpdate()) is never visited by that pass.

#include "engine/routine/routine.h"
#include "engine/routine/routine_owner.h"
#include "engine/scene/component.h"
#include "engine/scene/pass_list.h"

#include <concepts>
#include <cstdint>

namespace engine {

class Collider;

class Behaviour : public Component, public RoutineOwner {
  public:
    // Once, before the first per-frame handler, after every object of the scene was created.
    virtual void start() {}
    // Once per frame while active and enabled.
    virtual void update() {}
    // Once per physics step (Time::fixedDeltaTime of game time), before the physics step.
    virtual void fixedUpdate() {}
    // Once per frame after routines and particles, before the camera's late update.
    virtual void lateUpdate() {}
    // A collider entered the trigger volume of this object (fed by the physics layer).
    virtual void onTriggerEnter(Collider& other) { (void)other; }
    // A particle of an emitter on this object hit `other` (fed by the particle layer).
    virtual void onParticleCollision(Object& other) { (void)other; }

    // Runs the routine at once up to its first wait; it then resumes on the main loop. An
    // object inactive in the hierarchy cannot start routines: a warning is logged and an empty
    // handle returned.
    RoutineHandle startRoutine(Routine routine);
    // Ends the routine (its locals are destroyed); an empty or finished handle is ignored.
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();
    bool routineRunning(RoutineHandle handle) const;

    bool started() const { return started_; }
    bool takesPart(Pass pass) const { return (passes_ & (1u << static_cast<int>(pass))) != 0; }

  protected:
    // Logged with this object's name, as a failing handler is.
    void routineFailed(std::string_view what, std::exception_ptr failure) override;

  private:
    friend class Object;
    friend class Lifecycle;
    friend class PassList;

    std::uint8_t passes_ = 0;
    bool started_ = false;
    bool startQueued_ = false;
    PassList::Slot passSlots_[kPassCount];
};

namespace detail {

// Which passes T overrides: &T::update names the class that declares it.
template <typename T>
constexpr std::uint8_t passesOf() {
    if constexpr (!std::derived_from<T, Behaviour>) {
        return 0;
    } else {
        std::uint8_t mask = 0;
        if (!std::same_as<decltype(&T::update), void (Behaviour::*)()>) mask |= 1u << 0;
        if (!std::same_as<decltype(&T::fixedUpdate), void (Behaviour::*)()>) mask |= 1u << 1;
        if (!std::same_as<decltype(&T::lateUpdate), void (Behaviour::*)()>) mask |= 1u << 2;
        return mask;
    }
}

}  // namespace detail

}  // namespace engine
