/*
 * Drives the tutorial canvas through its three time-based behaviours: the finger's travel between
 * the controls, the small hints that go away after steady use, and the delayed moving lesson. The
 * fixture builds the canvas in a fresh runtime, and the tests call its transitions or feed
 * scripted input, step a counted number of frames and look at which objects are active. Frame
 * counts sit just either side of each threshold, so they depend on kFrame. The static state of
 * gameManager is reset around each test.
 */
#include "game/tutorial/tutorial_parent.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "engine/ui/rect_transform.h"
#include "game/content/tutorial_canvas.h"
#include "game/core/game_manager.h"

namespace game {
namespace {

// The shipped tutorial canvas at the first taught level (which carries the small hints), stepped
// at 1/64 s.
class TutorialParentTest : public ::testing::Test {
  protected:
    // A power of two, so adding frames up gives exact times and the frame counts below are free of
    // rounding drift.
    static constexpr double kFrame = 1.0 / 64.0;

    TutorialParentTest() {
        gameManager::reset();
        // Set before the canvas is built and first stepped, so whatever reads the level during
        // either already finds 1.
        gameManager::difficultyModifier = 1;
        engine::Object& controls = runtime.scene().createObject("ControlFreak");
        buildTutorialCanvas(runtime.scene(), controls);
        canvas = runtime.scene().findFirst<tutorialParent>();
        // This frame counts towards the timed lesson: a test that steps 126 more has run 127.
        step();
    }
    ~TutorialParentTest() override { gameManager::reset(); }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            runtime.step(kFrame);
    }
    engine::Vec2 finger() const { return canvas->bigFinger->anchoredPosition; }
    bool fingerShown() const { return canvas->bigFinger->object().activeSelf(); }

    engine::Runtime runtime;
    tutorialParent* canvas = nullptr;
};

// From the fire button's mark to the move stick's stop is 203 units, a little over a second at
// 200 a second; from the move stick's mark to the fire button's stop 253, under 1.27 s.
TEST_F(TutorialParentTest, TheFingerTravelsBetweenTheControlsAndShowsTheirHintOnArrival) {
    canvas->transitionToShoot();
    EXPECT_FALSE(canvas->state) << "the first call to shoot does nothing";

    canvas->transitionToMove();
    EXPECT_TRUE(fingerShown());
    EXPECT_EQ(finger(), canvas->fireFingerPos);
    // At 200 units a second a frame moves the finger 3.125 units, so 64 frames cover exactly 200
    // of the 203 and the 65th reaches the stop.
    step(64);
    EXPECT_NEAR(finger().y, -359.0f + 200.0f, 1e-3f);
    EXPECT_FALSE(canvas->AITutMove->activeSelf());
    step(1);
    EXPECT_EQ(finger(), tutorialParent::moveStop);
    EXPECT_FALSE(fingerShown()) << "it hides on arrival";
    EXPECT_TRUE(canvas->AITutMove->activeSelf());
    canvas->transitionToMove();
    EXPECT_FALSE(fingerShown()) << "a second call changes nothing";

    canvas->transitionToShoot();
    EXPECT_EQ(finger(), canvas->moveFingerPos);
    EXPECT_FALSE(canvas->AITutMove->activeSelf());
    // 80 frames cover 250 of the 253 units, so the finger is still on its way; the 81st brings it
    // to the stop.
    step(80);
    EXPECT_TRUE(fingerShown());
    step(2);
    EXPECT_EQ(finger(), tutorialParent::fireStop);
    EXPECT_TRUE(canvas->AITutShoot->activeSelf());
}

// Holding fire (or the stick) for more than two seconds without a break hides the hints;
// letting go before restarts the count.
TEST_F(TutorialParentTest, HintsGoAfterTwoSecondsOfMovingOrFiringWithoutABreak) {
    struct Case {
        const char* what;
        bool fire;
        int firstFrames, secondFrames;
        bool hidden;
    };
    // 134 frames are 2.09 s and 122 are 1.91 s. Two holds of 122 add up to 3.8 s, so a count that
    // ran on across the break would hide the hints and fail the case.
    const Case cases[] = {
        {"fire held 2.1 s", true, 134, 0, true},
        {"fire held 1.9 s, let go, 1.9 s again", true, 122, 122, false},
        {"stick held 2.1 s", false, 134, 0, true},
        {"stick held 1.9 s, let go, 1.9 s again", false, 122, 122, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto& hints = c.fire ? canvas->shootMini : canvas->moveMini;
        ASSERT_FALSE(hints.empty());
        for (const auto& hint : hints)
            hint->setActive(true);
        auto& input = runtime.input().scripted();
        const auto hold = [&](bool held) {
            // A stick pushed only part of the way must count as moving.
            if (c.fire)
                input.setButton("Fire1", held);
            else
                input.setAxis("Horizontal", held ? 0.4f : 0.0f);
        };
        // The single released frame after each hold is the break that restarts the count. It also
        // keeps one case's hold from running into the next, as all cases share one canvas.
        for (const int frames : {c.firstFrames, c.secondFrames}) {
            if (frames == 0) continue;
            hold(true);
            step(frames);
            hold(false);
            step();
        }
        for (const auto& hint : hints)
            EXPECT_EQ(hint->activeSelf(), !c.hidden);
    }
}

TEST_F(TutorialParentTest, TheMovingLessonShowsTwoSecondsIntoTheFirstTaughtLevel) {
    EXPECT_FALSE(canvas->movingTutorial->activeSelf());
    EXPECT_FALSE(canvas->firingTutorial->activeSelf());
    // With the fixture's own frame this makes 127, or 1.98 s; two more make 129, just past the two
    // seconds at frame 128.
    step(126);
    EXPECT_FALSE(canvas->movingTutorial->activeSelf());
    step(2);
    EXPECT_TRUE(canvas->movingTutorial->activeSelf());
    EXPECT_FALSE(canvas->firingTutorial->activeSelf()) << "it waits for the second trigger";
}

}  // namespace
}  // namespace game
