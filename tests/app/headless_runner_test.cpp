/*
 * Runs a real engine runtime through runHeadless and checks its return value, the number of frames
 * run, against a counting component in the scene. The tests cover the ways a run ends: the frame
 * limit, a quit from the game and the outside stop flag.
 */
#include "app/headless_runner.h"

#include <gtest/gtest.h>

#include "engine/scene/behaviour.h"
#include "engine/scene/object.h"
#include "engine/scene/runtime.h"

namespace app {
namespace {

// Counts its frames and asks the game to quit on the one it is told.
class Quitter : public engine::Behaviour {
  public:
    // Frames count from 1, so -1 matches none and the game runs on.
    int quitOnFrame = -1;
    int frames = 0;
    void update() override {
        if (++frames == quitOnFrame) runtime().requestQuit();
    }
};

class HeadlessRunnerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The scene owns the component; counter only points at it and is set once loadScene has
        // run this builder.
        runtime.registerScene(0, [this](engine::Scene& scene) {
            counter = &scene.createObject("counter").addComponent<Quitter>();
        });
        runtime.loadScene(0);
    }
    engine::Runtime runtime;
    Quitter* counter = nullptr;
    std::atomic<bool> stop{false};
};

TEST_F(HeadlessRunnerTest, RunsTheAskedFramesAtOnePeriodOfTheTargetRateEach) {
    runtime.setTargetFrameRate(30);
    EXPECT_EQ(runHeadless(runtime, 90, stop, Pace::asFastAsPossible), 90);
    EXPECT_EQ(counter->frames, 90);
    EXPECT_EQ(runtime.time().frameCount(), 90);
    EXPECT_NEAR(runtime.time().time(), 3.0, 1e-5) << "90 frames of 1/30 s";
}

TEST_F(HeadlessRunnerTest, FollowsAChangeOfTheTargetRate) {
    runtime.setTargetFrameRate(60);
    runHeadless(runtime, 60, stop, Pace::asFastAsPossible);
    EXPECT_NEAR(runtime.time().time(), 1.0, 1e-5);
}

TEST_F(HeadlessRunnerTest, EndsWhenTheGameQuits) {
    counter->quitOnFrame = 12;
    EXPECT_EQ(runHeadless(runtime, 1000, stop, Pace::asFastAsPossible), 12);
}

TEST_F(HeadlessRunnerTest, EndsWhenStoppedFromOutside) {
    stop = true;
    // Without a frame limit only the flag can end this run. The result 0 shows that it is read
    // before the first frame.
    EXPECT_EQ(runHeadless(runtime, std::nullopt, stop, Pace::realTime), 0);
}

}  // namespace
}  // namespace app
