/*
 * Steps a text label that has a Blinking component in frames of 0.05 s and checks its alpha
 * through one full blink.
 */
#include "game/presentation/blinking.h"

#include <gtest/gtest.h>

#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "engine/ui/text.h"

namespace game {
namespace {

TEST(BlinkingTest, AFreshLabelShowsFullAlphaThenFadesTo035In065SecondsAndJumpsBack) {
    engine::Runtime runtime;
    engine::Object& shown = runtime.scene().createObject("Notice");
    auto& label = shown.addComponent<engine::ui::Text>("RELOADING");
    shown.addComponent<Blinking>();
    runtime.step(0.05);
    EXPECT_FLOAT_EQ(label.alpha(), 1.0f) << "alpha starts at 0, at once below 0.35";
    // Twelve steps of 0.05 s take 0.6 from the alpha, leaving 0.4, just above the limit. The
    // thirteenth brings it to 0.35 and triggers the jump.
    for (int i = 0; i < 12; ++i)
        runtime.step(0.05);
    EXPECT_NEAR(label.alpha(), 0.4f, 1e-4f) << "0.6 s after the jump";
    runtime.step(0.05);
    EXPECT_FLOAT_EQ(label.alpha(), 1.0f) << "0.65 s after: back to full";
}

}  // namespace
}  // namespace game
