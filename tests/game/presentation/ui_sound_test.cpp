/*
 * Builds one menu button on a canvas, clicks it twice and checks that both the handler and the
 * sound fire per click.
 */
#include "game/presentation/ui_sound.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/recording_mixer.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "game/content/menu_widgets.h"

namespace game {
namespace {

TEST(UISoundTest, EveryMenuButtonClicksWithTheClickSound) {
    auto mixer = std::make_shared<engine::RecordingMixer>();
    // The mixer is global, so it is installed before the button can play through it and detached
    // at the end, so later tests do not record into it.
    engine::setAudioMixer(mixer);
    engine::Runtime runtime;
    engine::Object& screen = menuWidgets::canvas(runtime.scene(), "Screen");
    int clicked = 0;
    auto& button = menuWidgets::button(screen, "Go", "Go", {0.0f, 0.0f}, {200.0f, 60.0f},
                                       [&clicked] { ++clicked; });
    runtime.step(0.02);
    ASSERT_TRUE(button.click());
    ASSERT_TRUE(button.click());
    EXPECT_EQ(clicked, 2);
    EXPECT_EQ(mixer->playCount("ui_click"), 2u);
    engine::setAudioMixer(nullptr);
}

}  // namespace
}  // namespace game
