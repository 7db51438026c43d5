/*
 * Plays a generated level headless and checks when a trigger between blocks starts a wave. The
 * tests put the player's transform inside a trigger, run a few frames so the overlap is noticed,
 * and read the generator's wave and enemy counts. The static trigger counter is shared by the
 * whole process, so its reset on level start matters. The second fixture adds a tutorial canvas,
 * where a pending firing lesson can hold back the wave that a trigger would start.
 */
#include "game/run/map_trigger.h"

#include <gtest/gtest.h>

#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/runtime.h"
#include "game/tutorial/tutorial_parent.h"
#include "tests/game/run/level_fixture.h"

namespace game {
namespace {

class MapTriggerTest : public testing::LevelFixture {
  protected:
    void SetUp() override {
        // A pool reads as enemies in the wave, most alive at once, and the templates to draw from.
        // Wave 1 therefore has two enemies but shows one at a time.
        useLevel(3, {{0, 0, {}}, {2, 1, {enemy}}, {0, 0, {}}});
        // A leftover count from an earlier level, set before entering so that reading 0 afterwards
        // proves the reset.
        mapTrigger::triggerNumber = 5;
        enterLevel(3);
    }
    engine::Vec3 triggerCentre() { return block(0).trigger->transform().position(); }
};

TEST_F(MapTriggerTest, ThePlayerWalkingInStartsTheNextWaveOnce) {
    EXPECT_EQ(mapTrigger::triggerNumber, 0) << "reset when the level's triggers start";
    // A second of frames without a wave lets the spawn delay run out, so the first enemy can come
    // right after the wave starts: the count goes from 2 to 1 within the three frames below.
    step(64);
    generator().player->transform().setPosition(triggerCentre());
    step(3);
    EXPECT_EQ(generator().currentWave, 1);
    EXPECT_EQ(generator().enemyCount, 1) << "the wave's first enemy came the frame after";
    EXPECT_FALSE(block(0).trigger) << "the used trigger is gone";
    step(10);
    EXPECT_EQ(generator().currentWave, 1) << "standing on does not start another wave";
}

TEST_F(MapTriggerTest, APlayerWithTwoCollidersStartsOneWave) {
    // The child gives the player a second collider that enters the same trigger, which must still
    // count as one entry and not advance to wave 2.
    engine::Object& shield = generator().player->createChild("shield");
    shield.addComponent<engine::SphereCollider>().radius = 0.6f;
    generator().player->transform().setPosition(triggerCentre());
    step(3);
    EXPECT_EQ(generator().currentWave, 1);
}

TEST_F(MapTriggerTest, OtherBodiesPassThroughWithoutStartingAWave) {
    engine::Object& crate = runtime.scene().createObject("crate");
    crate.transform().setPosition(triggerCentre());
    crate.addComponent<engine::SphereCollider>().radius = 0.4f;
    // A kinematic body is not pulled by gravity, so the crate stays at the trigger's centre for
    // the frames that follow.
    crate.addComponent<engine::RigidBody>().setKinematic(true);
    step(5);
    EXPECT_EQ(generator().currentWave, 0);
    EXPECT_TRUE(block(0).trigger);
}

// A level of two waves of one enemy each, with a tutorial canvas whose firing lesson is pending.
class TutorialTriggerTest : public testing::LevelFixture {
  protected:
    void enter(int32_t difficulty) {
        // Must be set before the level is entered, as it adds the canvas while the scene is built.
        // A pending lesson is one that firingTutorial still refers to.
        sceneExtras = [this](engine::Scene& scene) {
            engine::Object& canvas = scene.createObject("TutorialCanvas");
            firing = &canvas.createChild("FiringLesson");
            canvas.addComponent<tutorialParent>().firingTutorial = firing;
        };
        useLevel(difficulty, {{0, 0, {}}, {1, 1, {enemy}}, {1, 1, {enemy}}});
        enterLevel(difficulty);
        // Looked up again on each entry, because a test may enter several levels and the earlier
        // canvas goes with its scene.
        lessons = runtime.scene().findFirst<tutorialParent>();
    }
    // Walks the player into the trigger of `wave`'s block (after leaving whatever it stood in).
    void walkInto(int32_t wave) {
        engine::Object& player = *generator().player;
        // Going back to the start first makes the next move a new entry, even when the player
        // already stood in that trigger. The block's trigger must still exist, so a wave already
        // started this way cannot be walked into again.
        player.transform().setPosition(generator().startLoc->transform().position() +
                                       engine::Vec3{0.0f, 0.25f, 0.0f});
        step(3);
        player.transform().setPosition(block(wave).trigger->transform().position());
        step(3);
    }
    void clearWave() {
        // One second exceeds the spawn delay, so the wave's single enemy is out before the kill.
        // The frames after it let the generator switch on the block's trigger.
        step(64);
        killAll();
        step(3);
    }

    engine::Object* firing = nullptr;
    tutorialParent* lessons = nullptr;
};

TEST_F(TutorialTriggerTest, OnTheFirstTaughtLevelTheSecondTriggerShowsTheFiringLessonInstead) {
    enter(1);
    EXPECT_FALSE(firing->activeSelf()) << "hidden when the level starts";
    walkInto(0);
    EXPECT_EQ(generator().currentWave, 1) << "the first trigger starts its wave";
    EXPECT_EQ(mapTrigger::triggerNumber, 1);
    EXPECT_FALSE(firing->activeSelf());
    clearWave();

    walkInto(1);
    EXPECT_TRUE(firing->activeSelf()) << "the second shows the firing lesson";
    EXPECT_FALSE(lessons->firingTutorial) << "once";
    EXPECT_EQ(generator().currentWave, 1) << "and starts no wave";
    EXPECT_TRUE(block(1).trigger);
    EXPECT_EQ(mapTrigger::triggerNumber, 1);

    walkInto(1);
    EXPECT_EQ(generator().currentWave, 2) << "walking in again starts it";
    EXPECT_EQ(mapTrigger::triggerNumber, 2);
    // The card is still open from the first visit, but its wave has been started by walking in
    // again, so closing it has nothing left to release.
    firing->setActive(false);
    step(3);
    EXPECT_EQ(generator().currentWave, 2) << "closing the lesson then starts nothing more";
}

// Closed after the player walked on through the doorway, the lesson lets its wave come.
TEST_F(TutorialTriggerTest, ClosingTheFiringLessonStartsTheWaveItHeld) {
    enter(1);
    walkInto(0);
    clearWave();
    walkInto(1);
    ASSERT_TRUE(firing->activeSelf());
    // Eight units beyond the next block's origin the player is out of the trigger, so the wave
    // that follows can come only from closing the card.
    generator().player->transform().setPosition(block(2).transform().position() +
                                                engine::Vec3{0.0f, 1.0f, 8.0f});
    step(64);
    EXPECT_EQ(generator().currentWave, 1) << "the lesson holds the wave while it is open";
    firing->setActive(false);
    step(2);
    EXPECT_EQ(generator().currentWave, 2);
    EXPECT_EQ(mapTrigger::triggerNumber, 2);
}

TEST_F(TutorialTriggerTest, OnOtherLevelsTriggersStartTheirWaveAtOnceUncounted) {
    // The taught difficulty 1 is left out. Entering again on each pass gives a new level, so the
    // count of 2 is reached from 0 each time.
    for (const int32_t difficulty : {0, 2, 3}) {
        SCOPED_TRACE(difficulty);
        enter(difficulty);
        walkInto(0);
        clearWave();
        walkInto(1);
        EXPECT_EQ(generator().currentWave, 2);
        EXPECT_EQ(mapTrigger::triggerNumber, 0);
        EXPECT_FALSE(firing->activeSelf());
        EXPECT_TRUE(lessons->firingTutorial);
    }
}

}  // namespace
}  // namespace game
