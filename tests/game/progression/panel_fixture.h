#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/recording_mixer.h"
#include "engine/platform/random.h"
#include "engine/scene/runtime.h"
#include "engine/ui/ui_driver.h"
#include "game/content/upgrade_panel.h"
#include "game/core/character_sheet.h"
#include "game/core/game_manager.h"
#include "game/core/scene_system.h"
#include "game/online/play_fab_saves.h"
#include "game/progression/upgrade.h"
#include "game/progression/upgrade_list.h"
#include "tests/game/temp_file.h"

namespace game::testing {

// A level scene holding the upgrade panel and the touch controls, a fresh run's stat sheet and
// empty pools. Frames are 2 ms so that the spin's 10 ms steps are timed closely.
class PanelFixture : public ::testing::Test {
  protected:
    static constexpr double frame = 0.002;

    PanelFixture() : runtime(isolatedRuntime()) {
        runtime.registerScene(SceneSystem::levelIndex, [](engine::Scene& scene) {
            gameManager::controlFreak = &scene.createObject("ControlFreak");
            buildUpgradePanel(scene);
        });
    }

    void SetUp() override {
        gameManager::reset();
        SceneSystem::reset();
        characterSheet::reset();
        PlayFabSaves::reset();
        UpgradeList::reset();
        characterSheet::calculateStats(true);
        // Above any difficulty reached here: the next level sends nothing to the backend.
        PlayFabSaves::highestDifficulty = 1000;
        SceneSystem::useRuntime(&runtime);
        engine::setAudioMixer(mixer);
        runtime.random().reseed(7);
    }
    void TearDown() override {
        engine::setAudioMixer(nullptr);
        UpgradeList::reset();
        characterSheet::reset();
        SceneSystem::reset();
        gameManager::reset();
    }

    // Loads the level scene at `runLevel` and `difficulty` and lets it start.
    void enterLevel(int32_t runLevel, int32_t difficulty) {
        SceneSystem::runLevel = runLevel;
        gameManager::difficultyModifier = difficulty;
        runtime.loadScene(SceneSystem::levelIndex);
        step();
    }
    // What the exit does when the player touches it.
    void showPanel() {
        gameManager::controlFreak->setActive(false);
        gameManager::upgradePanel->setActive(true);
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            runtime.step(frame);
    }
    void stepSeconds(double seconds) { step(static_cast<int>(seconds / frame + 0.5)); }

    // Clicks as a player does, inside a frame, where a scene load waits for the frame's end.
    void clickInFrame(const std::string& button) {
        const auto listener = runtime.frameStarted().add([&] { ui.click(button); });
        step();
        runtime.frameStarted().remove(listener);
    }

    upgrade& panel() { return *gameManager::upgradePanel->getComponent<upgrade>(); }
    // Shows the panel, goes on and lets the roulette run to its end.
    void spinToTheEnd() {
        showPanel();
        ui.click("UpgradePanel/Prompt/Proceed");
        stepSeconds(3.0);
        ASSERT_EQ(panel().spinCounter(), upgrade::spinCount);
    }
    // A perk carrying the one flag `flag` of the record, with a recognisable icon.
    static std::shared_ptr<const upgradeSet> perk(bool upgradeSet::*flag, std::string sprite) {
        auto made = std::make_shared<upgradeSet>();
        (*made).*flag = true;
        made->sprite = std::move(sprite);
        return made;
    }

    std::shared_ptr<engine::RecordingMixer> mixer = std::make_shared<engine::RecordingMixer>();
    engine::Runtime runtime;
    engine::ui::UiDriver ui{runtime};
};

}  // namespace game::testing
