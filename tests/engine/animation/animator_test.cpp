/*
 * Drives an Animator through real runtime steps and checks its states, triggers, blending,
 * playback time and root motion. The fixture puts one animator with the humanoid test controller
 * on an object named "player"; tests set parameters, step some frames and read the result back.
 * Layer 0 holds the body states such as idle, run, dive and die, and layer 1 holds the upper-body
 * hold and swap. The expected times follow from the 0.02 s frame. The last test needs no runtime:
 * it spoils copies of the same controller and checks what validation says.
 */
#include "engine/animation/animator.h"
#include "engine/animation/animation_system.h"
#include "engine/scene/runtime.h"

#include "animation/humanoid_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace engine {
namespace {

using engine::testing::humanoidController;

// The members must stay in this order, since body is created in the runtime's scene and anim is
// added to body. Both references point to objects the runtime's scene holds.
class AnimatorTest : public ::testing::Test {
  protected:
    Runtime runtime;
    Object& body = runtime.scene().createObject("player");
    Animator& anim = body.addComponent<Animator>(humanoidController());

    void frames(int count, double dt = 0.02) {
        for (int i = 0; i < count; ++i)
            runtime.step(dt);
    }
};

// VectorZero starting as true is what keeps a fresh animator in idle; tests that want the run
// state clear it first. A call without a layer index asks about layer 0.
TEST_F(AnimatorTest, ParametersStartAtTheirDefaults) {
    EXPECT_TRUE(anim.getBool("VectorZero"));
    EXPECT_FLOAT_EQ(anim.getFloat("speed"), 1.0f);
    EXPECT_EQ(anim.getInteger("Weapon"), 0);
    EXPECT_FALSE(anim.isTriggerSet("Dive"));
    EXPECT_TRUE(anim.isInState("idle"));
    EXPECT_TRUE(anim.isInState("hold", 1));
}

TEST_F(AnimatorTest, ATriggerStaysSetUntilATransitionConsumesItOnce) {
    anim.setTrigger("Swap");  // the swap transition also needs Weapon == 1
    frames(3);
    // An unmet condition beside the trigger must not use it up, or the swap would be lost before
    // the weapon changes.
    EXPECT_TRUE(anim.isTriggerSet("Swap"));
    EXPECT_TRUE(anim.isInState("hold", 1));

    anim.setInteger("Weapon", 1);
    frames(1);
    EXPECT_TRUE(anim.isInState("swap", 1));
    EXPECT_FALSE(anim.isTriggerSet("Swap"));
    frames(30);  // the swap plays out and returns to holding; no second swap without a trigger
    EXPECT_TRUE(anim.isInState("hold", 1));
}

// A trigger taken by hand is gone before the next step, so the dive never starts. Resetting it has
// the same effect.
TEST_F(AnimatorTest, ConsumingATriggerReportsItOnlyOnce) {
    anim.setTrigger("Dive");
    EXPECT_TRUE(anim.consumeTrigger("Dive"));
    EXPECT_FALSE(anim.consumeTrigger("Dive"));
    frames(1);
    EXPECT_TRUE(anim.isInState("idle"));

    anim.setTrigger("Dive");
    anim.resetTrigger("Dive");
    frames(1);
    EXPECT_TRUE(anim.isInState("idle"));
}

// Each message must name the bad parameter or state, or the type mismatch, and also the object
// "player", so that the faulty animator can be found in a scene with many.
TEST_F(AnimatorTest, UnknownNamesAndWrongTypesAreRefusedWithTheirNames) {
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* mentions;
    };
    const Case cases[] = {
        {"misspelt bool", [&] { anim.setBool("Vectorzero", true); }, "\"Vectorzero\""},
        {"trigger used as bool", [&] { anim.setBool("Dive", true); }, "is a trigger, not a bool"},
        {"bool used as float", [&] { (void)anim.getFloat("die"); }, "is a bool, not a float"},
        {"float used as trigger", [&] { anim.setTrigger("speed"); }, "is a float, not a trigger"},
        {"not-a-number float", [&] { anim.setFloat("speed", std::nanf("")); }, "cannot be set"},
        {"unknown state", [&] { anim.play("fly"); }, "\"fly\""},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            // Runs only if the call returned normally; the other cases are still tried.
            ADD_FAILURE() << c.what << ": nothing was thrown";
        } catch (const std::invalid_argument& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.mentions), std::string::npos) << c.what << ": " << message;
            EXPECT_NE(message.find("player"), std::string::npos) << c.what << ": " << message;
        }
    }
}

TEST_F(AnimatorTest, StatesFollowConditionsExitTimesAndAnyStateTransitions) {
    anim.setBool("VectorZero", false);
    frames(1);
    EXPECT_TRUE(anim.isInState("run"));

    anim.setTrigger("Dive");
    frames(1);
    EXPECT_TRUE(anim.isInState("dive"));
    frames(40);  // 0.8 s: the 0.85 s dive has not played out yet
    EXPECT_TRUE(anim.isInState("dive"));
    // The dive is entered at the end of its first frame with its time at zero, so only the 40
    // later frames count: 0.8 of 0.85, about 0.94.
    EXPECT_NEAR(anim.layerPose(0).normalizedTime, 0.8f / 0.85f, 1e-3f);
    // The third of these frames brings the dive to 0.86 s, past its 0.85 s length, and the exit to
    // idle is taken.
    frames(3);
    EXPECT_TRUE(anim.isInState("idle"));
    frames(1);  // the stick is still deflected
    EXPECT_TRUE(anim.isInState("run"));

    anim.setBool("die", true);
    frames(1);
    EXPECT_TRUE(anim.isInState("die"));
    // These 2 s leave the pose held at its end, so normalizedTime stays at 1. A restart on each
    // frame would keep it near 0, as the die parameter is still true.
    frames(100);  // an any-state transition does not restart the state it leads to
    EXPECT_TRUE(anim.isInState("die"));
    EXPECT_FLOAT_EQ(anim.layerPose(0).normalizedTime, 1.0f);
}

TEST_F(AnimatorTest, ACrossFadeBlendsFromTheOldPoseOverItsDuration) {
    anim.setBool("VectorZero", false);
    frames(1);  // idle -> run with a 0.2 s fade, entered at the end of this frame
    // The reference follows the animator's live layer, so the checks below see new values without
    // asking again.
    const LayerPose& pose = anim.layerPose(0);
    ASSERT_NE(pose.previous, nullptr);
    EXPECT_EQ(pose.previous->name, "idle");
    EXPECT_FLOAT_EQ(pose.blend, 0.0f);
    // Five frames are 0.1 s, half of the 0.2 s fade.
    frames(5);
    EXPECT_NEAR(pose.blend, 0.5f, 1e-4f);
    // At 0.2 s the fade is complete: the old state is dropped and the new pose has full weight.
    frames(5);
    EXPECT_EQ(pose.previous, nullptr);
    EXPECT_FLOAT_EQ(pose.blend, 1.0f);
}

TEST_F(AnimatorTest, SpeedParameterAndTimeScaleDriveThePlayback) {
    // Cleared before play(), as run would otherwise be left for idle on the next step.
    anim.setBool("VectorZero", false);
    anim.play("run");
    anim.setFloat("speed", 2.0f);
    // 5 × 0.02 s × 2 is 0.2 s of playback, or 0.4 of the cycle.
    frames(5);  // 0.1 s at double speed over a 0.5 s cycle
    EXPECT_NEAR(anim.layerPose(0).normalizedTime, 0.4f, 1e-4f);
    // Steps go on with a scaled time of zero, so the pose must stand still rather than advance by
    // the real frame time.
    runtime.time().setTimeScale(0.0f);
    frames(5);
    EXPECT_NEAR(anim.layerPose(0).normalizedTime, 0.4f, 1e-4f);
}

TEST_F(AnimatorTest, PlayJumpsToANamedStateAtItsStart) {
    anim.setBool("VectorZero", true);
    anim.play("sprint forward");
    // No step is needed: play() changes the state at once.
    EXPECT_TRUE(anim.isInState("sprint forward"));
    // A state's name and its pose are separate, so "sprint forward" can share the pose of run.
    EXPECT_EQ(anim.currentState().pose, "run");
    EXPECT_FLOAT_EQ(anim.layerPose(0).time, 0.0f);
    anim.play("swap");  // only the upper layer has it
    EXPECT_TRUE(anim.isInState("swap", 1));
    // The controller has two layers, 0 and 1, which makes 2 the first index out of range.
    EXPECT_THROW((void)anim.layerPose(2), std::out_of_range);
}

TEST_F(AnimatorTest, RootMotionMovesTheObjectOnlyWhileOn) {
    body.transform().setRotation(euler(0.0f, 90.0f, 0.0f));  // facing +X
    anim.setTrigger("Dive");
    // This frame only enters the dive; the ten after it play 0.2 s of it with root motion off, so
    // the object has to stay at the origin.
    frames(1);
    frames(10);
    EXPECT_TRUE(approxEqual(body.transform().position(), Vec3{0.0f}));

    // Switched on midway, root motion applies from here on and does not make up for the part
    // already played. The dive reaches 0.4 s by the end, well within its 0.85 s.
    anim.applyRootMotion = true;
    frames(10);  // 0.2 s at 4 m/s along the facing
    EXPECT_NEAR(body.transform().position().x, 0.8f, 1e-4f);
    EXPECT_NEAR(body.transform().position().z, 0.0f, 1e-4f);
    // The delta covers the last frame alone: 4 m/s × 0.02 s is 0.08 m, already turned to the
    // object's facing.
    EXPECT_NEAR(anim.deltaPosition().x, 0.08f, 1e-5f);
}

TEST_F(AnimatorTest, OnlyLiveAnimatorsAreAdvanced) {
    auto* system = runtime.scene().findModule<AnimationSystem>();
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->liveCount(), 1u);
    anim.setEnabled(false);
    // The count drops as soon as the animator is disabled, without waiting for a step.
    EXPECT_EQ(system->liveCount(), 0u);
    frames(10);
    EXPECT_FLOAT_EQ(anim.layerPose(0).time, 0.0f);
    anim.setEnabled(true);
    frames(10);
    // Time resumes from zero: the ten frames spent disabled are not added afterwards.
    EXPECT_NEAR(anim.layerPose(0).time, 0.2f, 1e-4f);
    runtime.scene().destroy(body);
    EXPECT_EQ(system->liveCount(), 0u);
    // One more step after the destruction checks that the system no longer reaches for the removed
    // animator. Neither body nor anim is used past this point.
    frames(1);
}

TEST(AnimatorControllerTest, ValidationNamesWhatIsWrong) {
    struct Case {
        const char* what;
        std::function<void(AnimatorController&)> spoil;
        const char* mentions;
    };
    // The cases pick layers, states and transitions by index, so they depend on the order inside
    // humanoidController(). Transition 1 must have a condition, and transition 5 must have only
    // its exit time, or its case would no longer leave it without any test.
    const Case cases[] = {
        {"no layers", [](AnimatorController& c) { c.layers.clear(); }, "no layers"},
        {"unknown default", [](AnimatorController& c) { c.layers[0].defaultState = "sleep"; },
         "\"sleep\""},
        {"duplicate state",
         [](AnimatorController& c) { c.layers[0].states.push_back(c.layers[0].states[0]); },
         "declares state \"idle\" twice"},
        {"unknown target", [](AnimatorController& c) { c.layers[0].transitions[1].to = "walk"; },
         "unknown state"},
        {"unknown parameter",
         [](AnimatorController& c) {
             c.layers[0].transitions[1].conditions[0].parameter = "Stick";
         },
         "\"Stick\""},
        {"mode against type",
         [](AnimatorController& c) {
             // Greater compares numbers, so validation must refuse it on the parameter this
             // condition names.
             c.layers[0].transitions[1].conditions[0].mode = ConditionMode::Greater;
         },
         "does not fit its type"},
        {"always-firing transition",
         [](AnimatorController& c) { c.layers[0].transitions[5].exitTime.reset(); },
         "neither conditions nor an exit time"},
        {"zero length", [](AnimatorController& c) { c.layers[0].states[1].length = 0.0f; },
         "positive length"},
        {"speed from a bool",
         [](AnimatorController& c) { c.layers[0].states[1].speedParameter = "die"; },
         "not a float parameter"},
        {"duplicate parameter",
         [](AnimatorController& c) { c.parameters.push_back(c.parameters[0]); }, "declared twice"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps one fault from leaking into the next or into the shared
        // controller.
        AnimatorController controller = *humanoidController();
        c.spoil(controller);
        try {
            controller.validate();
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const std::invalid_argument& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("\"humanoid\""), std::string::npos) << c.what << ": " << message;
            EXPECT_NE(message.find(c.mentions), std::string::npos) << c.what << ": " << message;
        }
    }
    // The untouched controller has to pass, which shows that each refusal above comes from its own
    // change.
    EXPECT_NO_THROW(humanoidController()->validate());
}

}  // namespace
}  // namespace engine
