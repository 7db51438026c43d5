/*
 * Takes the object's animator on waking and sets its "VectorZero" flag once at start, leaving
 * later changes to other code.
 */
#include "game/presentation/custom_animator.h"

#include "engine/animation/animator.h"
#include "engine/scene/object.h"

namespace game {

void customAnimator::awake() {
    anim_ = &object().requiredComponent<engine::Animator>("customAnimator", "an Animator");
}

void customAnimator::start() {
    if (anim_) anim_->setBool("VectorZero", true);
}

}  // namespace game
