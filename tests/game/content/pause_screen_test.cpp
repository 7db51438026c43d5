// The level's pause panel as the scene builder makes it: its display switches store their
// preference and change the live game at once, and a restart keeps what they stored.

#include "game/content/pause_screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "engine/camera/camera.h"
#include "engine/input/input.h"
#include "engine/platform/prefs.h"
#include "engine/render/post_process_volume.h"
#include "engine/scene/runtime.h"
#include "engine/ui/ui_driver.h"
#include "game/content/game_scenes.h"
#include "game/core/character_sheet.h"
#include "game/core/game_manager.h"
#include "game/core/scene_system.h"
#include "tests/game/temp_file.h"

namespace game {
namespace {

// The length of one step in seconds, matching the 30 frames a second that the game targets while
// HighFPS is off.
constexpr double kFrame = 1.0 / 30.0;

// The runtime and its driver are optional so that a single test can destroy and rebuild them,
// which imitates closing and restarting the game. Only the preferences file carries the settings
// across.
class PauseScreenTest : public ::testing::Test {
  protected:
    // The defaults are written through a separate Prefs object and saved before any runtime
    // exists, so the first level already reads them from disk.
    PauseScreenTest() : prefsFile(testing::tempFile("prefs.json")) {
        // As start-up leaves them on a first start.
        engine::Prefs defaults(prefsFile);
        for (const char* off : {"HighFPS", "LowRes", "Bloom"})
            defaults.setInt(off, 0);
        defaults.setInt("Shadows", 1);
        defaults.save();
        characterSheet::reset();
        characterSheet::calculateStats(true);
    }
    // The runtime goes first, so the scene's objects are gone before the static state is cleared
    // for the next test.
    ~PauseScreenTest() override {
        runtime.reset();
        gameManager::reset();
        characterSheet::reset();
        SceneSystem::reset();
    }

    // A fresh process on the same preferences file, in a level at difficulty 3.
    void startLevel() {
        runtime.reset();
        gameManager::reset();
        engine::RuntimeSettings settings;
        settings.prefsFile = prefsFile;
        runtime.emplace(settings);
        registerGameScenes(*runtime);
        // The difficulty is set after gameManager::reset, which would otherwise come later and
        // could clear it, and before the level is loaded.
        gameManager::difficultyModifier = 3;
        SceneSystem::checkGraphic();
        runtime->loadScene(SceneSystem::levelIndex);
        runtime->step(kFrame);
        // The driver is bound to one runtime, so each new runtime needs a new driver.
        ui.emplace(*runtime);
    }
    // The key is held for one frame and released for another. Without the release, the next call
    // would find the key still down and would not count as a new press.
    void pressBack() {
        runtime->input().scripted().setKey(engine::Key::Escape, true);
        runtime->step(kFrame);
        runtime->input().scripted().setKey(engine::Key::Escape, false);
        runtime->step(kFrame);
    }
    bool bloom() { return runtime->scene().findFirst<engine::PostProcessVolume>()->bloom; }
    bool shadows() { return engine::Camera::main(*runtime)->renderShadows; }

    std::filesystem::path prefsFile;
    std::optional<engine::Runtime> runtime;
    std::optional<engine::ui::UiDriver> ui;
};

TEST_F(PauseScreenTest, EachSwitchStoresItsPreferenceAndChangesTheLiveGameAtOnce) {
    startLevel();
    EXPECT_FALSE(bloom());
    EXPECT_TRUE(shadows());
    EXPECT_EQ(runtime->targetFrameRate(), 30);
    EXPECT_EQ(runtime->qualityLevel(), 1);
    pressBack();
    ASSERT_TRUE(ui->visible("PauseMenu/PausePanel"));

    struct switchCase {
        std::string toggle;
        bool on;
        const char* key;
        int32_t stored;
        std::function<bool()> applied;
    };
    // Each case flips the default it starts from, so a switch that does nothing fails. HighRes is
    // the inverse of its key: turning it off stores LowRes as 1 and drops the quality level from 1
    // to 0.
    const switchCase cases[] = {
        {"Bloom", true, "Bloom", 1, [this] { return bloom(); }},
        {"Shadows", false, "Shadows", 0, [this] { return !shadows(); }},
        {"HighRes", false, "LowRes", 1, [this] { return runtime->qualityLevel() == 0; }},
        {"HighFPS", true, "HighFPS", 1, [this] { return runtime->targetFrameRate() == 60; }},
    };
    for (const switchCase& c : cases) {
        SCOPED_TRACE(c.toggle);
        ui->setToggle("PauseMenu/PausePanel/" + c.toggle, c.on);
        // The fallback of -1 is a value no switch stores, so a missing key cannot pass for a
        // stored 0.
        EXPECT_EQ(runtime->prefs().getInt(c.key, -1), c.stored);
        // A second Prefs object reads the file afresh, which proves that the value reached the
        // disk and not just the runtime's memory.
        EXPECT_EQ(engine::Prefs(prefsFile).getInt(c.key, -1), c.stored) << "saved at once";
        EXPECT_TRUE(c.applied()) << "applied while still paused";
    }
    EXPECT_EQ(ui->text("PauseMenu/PausePanel/Version"), runtime->applicationVersion());

    pressBack();
    EXPECT_FALSE(ui->visible("PauseMenu/PausePanel"));
    EXPECT_TRUE(bloom()) << "resuming applies the stored settings again";
    EXPECT_FALSE(shadows());

    // The second start rebuilds everything but the file, so the values flipped above can only come
    // from there. The pause panel must then show its switches in the same positions, with HighRes
    // again the inverse of LowRes.
    startLevel();
    EXPECT_TRUE(bloom()) << "a new process reads what the switches stored";
    EXPECT_FALSE(shadows());
    EXPECT_EQ(runtime->targetFrameRate(), 60);
    EXPECT_EQ(runtime->qualityLevel(), 0);
    pressBack();
    EXPECT_TRUE(ui->isOn("PauseMenu/PausePanel/Bloom"));
    EXPECT_FALSE(ui->isOn("PauseMenu/PausePanel/Shadows"));
    EXPECT_FALSE(ui->isOn("PauseMenu/PausePanel/HighRes"));
    EXPECT_TRUE(ui->isOn("PauseMenu/PausePanel/HighFPS"));
}

// The inventory opens on top of the pause panel, so two presses are needed to get back to the
// game. Time stays at scale 0 until the panel itself closes, whether by the back key or by the
// Resume button.
TEST_F(PauseScreenTest, TheBackKeyClosesWhatOpenedLastOneAPress) {
    startLevel();
    pressBack();
    ui->click("PauseMenu/PausePanel/Inventory");
    runtime->step(kFrame);
    ASSERT_TRUE(ui->visible("Inventory/Screen"));
    pressBack();
    EXPECT_FALSE(ui->visible("Inventory/Screen"));
    EXPECT_TRUE(ui->visible("PauseMenu/PausePanel")) << "still paused under the inventory";
    EXPECT_EQ(runtime->time().timeScale(), 0.0f);
    pressBack();
    EXPECT_FALSE(ui->visible("PauseMenu/PausePanel"));
    EXPECT_EQ(runtime->time().timeScale(), 1.0f);
    pressBack();
    EXPECT_TRUE(ui->visible("PauseMenu/PausePanel")) << "and the next press pauses again";
    ui->click("PauseMenu/PausePanel/Resume");
    EXPECT_FALSE(ui->visible("PauseMenu/PausePanel"));
    EXPECT_EQ(runtime->time().timeScale(), 1.0f);
}

}  // namespace
}  // namespace game
