/*
 * Runs the tutorialParagon component in a small scene with one hint object and one arrow, and
 * checks which saved values show or hide them. The saves are static members of PlayFabSaves, so
 * the fixture resets them before and after each test. A test writes the saves, steps one frame and
 * then reads activeSelf.
 */
#include "game/tutorial/tutorial_paragon.h"

#include <gtest/gtest.h>

#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "game/online/play_fab_saves.h"

namespace game {
namespace {

class TutorialParagonTest : public ::testing::Test {
  protected:
    TutorialParagonTest() {
        PlayFabSaves::reset();
        engine::Object& root = runtime.scene().createObject("ParagonTutorial");
        hint = &runtime.scene().createObject("hint");
        arrow = &runtime.scene().createObject("arrow");
        auto& paragon = root.addComponent<tutorialParagon>();
        paragon.tutorialObj = hint;
        paragon.paragonArrow = {arrow};
    }
    ~TutorialParagonTest() override { PlayFabSaves::reset(); }
    void step() { runtime.step(1.0 / 30.0); }

    engine::Runtime runtime;
    engine::Object* hint = nullptr;
    engine::Object* arrow = nullptr;
};

TEST_F(TutorialParagonTest, TheHintShowsAfterTheFirstStageUntilAParagonLevelIsBought) {
    PlayFabSaves::highestDifficulty = 3;
    step();
    EXPECT_TRUE(hint->activeSelf());
    EXPECT_TRUE(arrow->activeSelf());
    // Each level is raised alone and put back to 0, so any one of the four must be enough to hide
    // both objects.
    for (int32_t* level : {&PlayFabSaves::maxHealth, &PlayFabSaves::damagePerBullet,
                           &PlayFabSaves::armor, &PlayFabSaves::DOTArmor}) {
        *level = 1;
        step();
        EXPECT_FALSE(hint->activeSelf());
        EXPECT_FALSE(arrow->activeSelf());
        *level = 0;
    }
}

TEST_F(TutorialParagonTest, PastTheFirstStageTheHintHidesAndTheArrowsAreLeftAlone) {
    PlayFabSaves::highestDifficulty = 4;
    // The arrow is tried on and then off, since a component that forced either state would still
    // pass one half.
    arrow->setActive(true);
    step();
    EXPECT_FALSE(hint->activeSelf());
    EXPECT_TRUE(arrow->activeSelf()) << "left as they are";
    arrow->setActive(false);
    step();
    EXPECT_FALSE(arrow->activeSelf());
}

}  // namespace
}  // namespace game
