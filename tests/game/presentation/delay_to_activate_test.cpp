/*
 * Runs a delay in half-second frames to check that its object is hidden at the start, shows after
 * the default five seconds, and is shown again if hidden later.
 */
#include "game/presentation/delay_to_activate.h"

#include <gtest/gtest.h>

#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"

namespace game {
namespace {

TEST(DelayToActivateTest, WithTheDefaultTimeTheObjectShowsInTheFirstFrameAfterFiveSeconds) {
    engine::Runtime runtime;
    engine::Object& later = runtime.scene().createObject("Hint");
    auto& delay = runtime.scene().createObject("Delay").addComponent<DelayToActivate>();
    delay.obj = &later;
    runtime.step(0.5);
    EXPECT_FALSE(later.activeSelf()) << "hidden when it starts";
    // With the frame above this makes ten, exactly 5 s, so reaching the limit is not enough.
    for (int i = 0; i < 9; ++i)
        runtime.step(0.5);
    EXPECT_FLOAT_EQ(delay.counter, 5.0f);
    EXPECT_FALSE(later.activeSelf()) << "5 s have not yet passed";
    runtime.step(0.5);
    EXPECT_TRUE(later.activeSelf());
    later.setActive(false);
    runtime.step(0.5);
    EXPECT_TRUE(later.activeSelf()) << "shown every frame from then on";
}

}  // namespace
}  // namespace game
