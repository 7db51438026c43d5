/*
 * Presses keypad keys through scripted input, runs one frame for each, and reads from the
 * animator's layer 0 which state the override has put the player's model in.
 */
#include "game/presentation/overwrite_anim.h"

#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/input/input.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "game/content/player_template.h"
#include "game/presentation/custom_animator.h"

namespace game {
namespace {

TEST(OverwriteAnimTest, KeypadZeroAndOneHoldThePlayerInIdleAndSprint) {
    engine::Runtime runtime;
    engine::Object& model = runtime.scene().createObject("model");
    auto& anim = model.addComponent<engine::Animator>(playerTemplate::animatorController());
    // Standing, as the player does until it moves.
    model.addComponent<customAnimator>();
    model.addComponent<overwriteAnim>().anim = &anim;
    engine::ScriptedInput& keys = runtime.input().scripted();
    keys.setKey(engine::Key::Keypad1, true);
    runtime.step(0.1);
    EXPECT_EQ(anim.layerPose(0).state->name, "sprint forward");
    // One key is released before the other goes down, so the next frame sees Keypad0 alone and has
    // to leave the sprint within that single frame.
    keys.setKey(engine::Key::Keypad1, false);
    keys.setKey(engine::Key::Keypad0, true);
    runtime.step(0.1);
    EXPECT_EQ(anim.layerPose(0).state->name, "idle");
}

}  // namespace
}  // namespace game
