/*
 * Keeps the list of enabled animators and evaluates them in turn.
 */
#include "engine/animation/animation_system.h"

#include "engine/animation/animator.h"

#include <algorithm>

namespace engine {

void AnimationSystem::afterRoutines(float dt) {
    for (Animator* animator : live_)
        animator->evaluate(dt);
}

void AnimationSystem::componentEnabled(Component& component) {
    if (auto* animator = dynamic_cast<Animator*>(&component)) {
        // A repeated enable must not add a second entry, or the animator would advance twice in a
        // frame.
        if (std::find(live_.begin(), live_.end(), animator) == live_.end())
            live_.push_back(animator);
    }
}

void AnimationSystem::componentDisabled(Component& component) {
    if (auto* animator = dynamic_cast<Animator*>(&component)) std::erase(live_, animator);
}

}  // namespace engine
