/*
 * Plays the tutorial pilot, which steers the player by navigation agent until a human touches a
 * control. The set-up builds the touch controls, tutorial canvas and pilot template into a level
 * without enemies, so a test decides when there is a target. Stepping frames then moves the
 * pictured finger between move stick and fire, and the pilot's speed, standing and firing follow
 * it. Any real input ends the pilot's control for good, which the hand-over test checks on the
 * agent, the body and the fire flag.
 */
#include "game/tutorial/ai_override.h"

#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/navigation/nav_agent.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/scene.h"
#include "engine/ui/rect_transform.h"
#include "game/combat/movement.h"
#include "game/combat/shooting.h"
#include "game/content/touch_controls.h"
#include "game/content/tutorial_canvas.h"
#include "game/enemies/random_nav_point.h"
#include "game/tutorial/tutorial_parent.h"
#include "tests/game/run/level_fixture.h"

namespace game {
namespace {

// The shipped pilot on a generated level of difficulty 0 without enemies, with the shipped
// tutorial canvas; "enemies" are objects published as the target.
class AIOverrideTest : public testing::LevelFixture {
  protected:
    // Frames in one second of game time at the fixture's step.
    static constexpr int kSecond = 64;

    void SetUp() override {
        // Set before the level is entered, as it runs while the scene is built. The controls come
        // first because the tutorial canvas is given them.
        sceneExtras = [this](engine::Scene& scene) {
            controls = &buildTouchControls(scene);
            buildTutorialCanvas(scene, *controls);
        };
        // Shares an empty owner, so the pointer does not own the shipped recipe and will not
        // delete it.
        pilotObj = std::shared_ptr<const engine::Template>(
            std::shared_ptr<void>(), &playerTemplate::shipped().pilotRecipe());
        useLevel(0, {{0, 0, {}}, {0, 0, {}}, {0, 0, {}}});
        enterLevel(0);
        pilot = generator().player->getComponent<AIOverride>();
    }

    void target() {
        // Six units along z from where the player stands now. Publishing it as the nearest enemy
        // is what makes it a target; the object needs no enemy component.
        enemy = &runtime.scene().createObject("enemy");
        enemy->transform().setPosition(generator().player->transform().position() +
                                       engine::Vec3{0.0f, 0.0f, 6.0f});
        gameManager::nearestEnemy = enemy;
    }
    bool standing() const { return pilot->anim->getBool("VectorZero"); }

    engine::Object* controls = nullptr;
    engine::Object* enemy = nullptr;
    AIOverride* pilot = nullptr;
};

TEST_F(AIOverrideTest, ThePilotWalksToTheExitOnceTheFingerIsOnTheMoveStick) {
    ASSERT_NE(pilot, nullptr);
    // Movement holds a reference to the pilot while it steers; the hand-over clears it.
    EXPECT_EQ(generator().player->getComponent<movement>()->AIDemo.get(), pilot);
    EXPECT_TRUE(pilot->target) << "it found the exit";
    step(kSecond);
    EXPECT_FALSE(controls->activeSelf()) << "the touch controls stay hidden";
    EXPECT_FALSE(standing());
    EXPECT_EQ(pilot->AI->speed, AIOverride::walkingSpeed);
    EXPECT_GT(engine::length(pilot->AI->velocity()), 1.0f);
    EXPECT_TRUE(pilot->tutParent->state) << "the finger showed moving";

    // An empty magazine with its recharge far off: the pilot is reloading.
    auto& gun = *generator().player->getComponent<shooting>();
    gun.currentMag = {0, 0};
    // With 100 s left on both recharges no round comes back during the two frames, so the gun is
    // sure to be still reloading when the speed is read.
    gun.reloadTimer = {100.0f, 100.0f};
    step(2);
    ASSERT_TRUE(gun.isReloading);
    EXPECT_EQ(pilot->AI->speed, AIOverride::fightingSpeed) << "slower while reloading";
}

// Targeted with the finger on the move stick: it stands for a second while the finger travels,
// then wanders and fires; once the target is gone it stands up to a second and walks on at 7.
TEST_F(AIOverrideTest, ThePilotStandsWhileTheFingerTravelsAndFiresOnlyOnceItArrived) {
    step(kSecond);
    // At 1 the finger has finished its way to the move stick, so the journey timed below starts
    // from a known end.
    ASSERT_EQ(pilot->FingerTransition, 1.0f);
    target();
    // The finger takes 64 frames to cross, and during each the pilot must neither move nor fire;
    // the step after the loop is the first in which it may.
    for (int frame = 0; frame < kSecond; ++frame) {
        step();
        ASSERT_TRUE(standing()) << "frame " << frame;
        ASSERT_EQ(pilot->AI->speed, 0.0f);
        ASSERT_FALSE(generator().player->getComponent<movement>()->fireFlag());
    }
    step();
    EXPECT_FALSE(standing());
    EXPECT_TRUE(pilot->holdsFire());
    EXPECT_TRUE(generator().player->getComponent<movement>()->fireFlag()) << "it fires";
    EXPECT_EQ(pilot->AI->speed, AIOverride::fightingSpeed);
    EXPECT_FALSE(pilot->tutParent->state) << "the finger showed firing";

    // With the target gone the finger has to travel back, so the pilot stands again before it
    // walks on.
    runtime.scene().destroy(*enemy);
    step();
    EXPECT_TRUE(standing());
    EXPECT_FALSE(pilot->holdsFire());
    step(kSecond);
    EXPECT_FALSE(standing());
    EXPECT_EQ(pilot->AI->speed, AIOverride::walkingSpeed);
}

TEST_F(AIOverrideTest, ThePilotHandsOverForGoodTheMomentThePlayerTouchesAControl) {
    step(kSecond);
    engine::Object& player = *generator().player;
    auto& stick = runtime.input().scripted();
    // A single frame of stick input is enough to hand over.
    stick.setAxis("Vertical", 1.0f);
    step();
    EXPECT_TRUE(pilot->handedOver());
    EXPECT_FALSE(player.getComponent<engine::NavAgent>()->enabled());
    // The agent is off and the body is no longer kinematic, so physics and the player's own
    // movement carry the character from here.
    EXPECT_FALSE(player.getComponent<engine::RigidBody>()->isKinematic());
    EXPECT_FALSE(player.getComponent<movement>()->AIDemo) << "fire is the player's alone";
    EXPECT_TRUE(controls->activeSelf());
    EXPECT_FALSE(pilot->tutParent->bigFinger->object().activeSelf());

    // Held past a flick, so letting go does not dive; then the character comes to rest.
    step(kSecond / 2);
    stick.setAxis("Vertical", 0.0f);
    step(kSecond / 4);
    // Published only after the hand-over and once the character rests, so walking or firing in the
    // next two seconds could come only from a pilot still in control.
    target();
    const engine::Vec3 at = player.transform().position();
    step(2 * kSecond);
    EXPECT_LT(engine::distance(player.transform().position(), at), 0.1f)
        << "with the stick let go nothing walks the character";
    EXPECT_FALSE(player.getComponent<movement>()->fireFlag()) << "nor fires for it";
    EXPECT_TRUE(controls->activeSelf());
}

TEST_F(AIOverrideTest, ARandomPointWithoutMeshWithinReachIsTheCentre) {
    const engine::Vec3 far{500.0f, 0.0f, 500.0f};
    // No mesh lies within 10 units of this point, so the centre comes back unchanged and the exact
    // comparison holds.
    EXPECT_EQ(randomNavPoint(runtime.scene(), runtime.random(), far, 10.0f), far);
    const engine::Vec3 start = generator().player->transform().position();
    const engine::Vec3 near = randomNavPoint(runtime.scene(), runtime.random(), start, 10.0f);
    EXPECT_NE(near, start);
    // The search radius of 10 with one unit of slack.
    EXPECT_LT(engine::distance(near, start), 11.0f);
}

}  // namespace
}  // namespace game
