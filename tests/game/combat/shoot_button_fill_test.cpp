/*
 * Scripts the fire button and steps a runtime frame by frame to follow the held time in `amount`,
 * the image's fill and its colour. While the button is held the amount grows by the frame length;
 * at one second the colour changes, and release or disabling sets the amount back to zero.
 */
#include "game/combat/shoot_button_fill.h"

#include <gtest/gtest.h>

#include "engine/scene/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

namespace game {
namespace {

constexpr double kFrame = 0.125;  // exact in binary: the held time adds up without rounding

class ShootButtonFillTest : public ::testing::Test {
  protected:
    ShootButtonFillTest() {
        engine::Object& canvas = runtime.scene().createObject("hud");
        canvas.addComponent<engine::ui::Canvas>();
        engine::Object& button = canvas.createChild("fireButton");
        button.addComponent<engine::ui::Image>();
        fill = &button.addComponent<shootButtonFill>();
        fill->notFull = {1, 1, 1, 0.4f};
        fill->full = {1, 0.8f, 0, 1};
    }

    void frames(int count, bool held) {
        // The scripted state holds until it is set again, so one call covers the whole run of
        // frames.
        runtime.input().scripted().setButton("Fire1", held);
        for (int i = 0; i < count; ++i)
            runtime.step(kFrame);
    }

    engine::Runtime runtime;
    shootButtonFill* fill = nullptr;
};

TEST_F(ShootButtonFillTest, FillsWhileHeldTurnsFullAfterASecondAndEmptiesOnRelease) {
    frames(7, true);
    EXPECT_FLOAT_EQ(fill->amount, 0.875f);
    EXPECT_FLOAT_EQ(fill->image->fillAmount(), 0.875f);
    EXPECT_EQ(fill->image->color, fill->notFull);
    frames(1, true);
    EXPECT_FLOAT_EQ(fill->amount, 1.0f);
    EXPECT_EQ(fill->image->color, fill->full);
    // 12 held frames make 1.5 s: the amount runs on past one second while the drawn fill stops at
    // 1.
    frames(4, true);
    EXPECT_FLOAT_EQ(fill->amount, 1.5f);
    EXPECT_FLOAT_EQ(fill->image->fillAmount(), 1.0f);
    frames(1, false);
    EXPECT_FLOAT_EQ(fill->amount, 0.0f);
    EXPECT_FLOAT_EQ(fill->image->fillAmount(), 0.0f);
    EXPECT_EQ(fill->image->color, fill->notFull);
}

TEST_F(ShootButtonFillTest, DisablingForgetsTheHeldTime) {
    frames(5, true);
    fill->setEnabled(false);
    EXPECT_FLOAT_EQ(fill->amount, 0.0f);
    fill->setEnabled(true);
    // Had the 5 earlier frames survived, the amount would read 0.75 here.
    frames(1, true);
    EXPECT_FLOAT_EQ(fill->amount, 0.125f);
}

}  // namespace
}  // namespace game
