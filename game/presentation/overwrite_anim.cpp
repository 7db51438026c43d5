/*
 * Polls two keypad keys each frame and passes the matching state name to the animator; with both
 * held, "sprint forward" is requested last.
 */
#include "game/presentation/overwrite_anim.h"

#include "engine/animation/animator.h"
#include "engine/input/input.h"
#include "engine/scene/runtime.h"

namespace game {

void overwriteAnim::update() {
    const engine::Input& input = runtime().input();
    if (input.getKey(engine::Key::Keypad0)) playIdle();
    if (input.getKey(engine::Key::Keypad1)) playSprint();
}

void overwriteAnim::playIdle() {
    if (anim) anim->play("idle");
}

void overwriteAnim::playSprint() {
    if (anim) anim->play("sprint forward");
}

}  // namespace game
