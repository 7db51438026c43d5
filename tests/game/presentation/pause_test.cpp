/*
 * Checks that pausing stops game time, and with it the waits and delayed destroys that run on it,
 * and that resuming lets them go on with just the time they had left. The scene is built by hand:
 * a panel to open, touch controls to hide, a loading screen, and two probes that both need one
 * second of game time. The pause is worked either by the back key or by calling openPanel and
 * closePanel directly. The difficulty must be set before the scene is built and stepped, since
 * level 0 refuses to pause.
 */
#include "game/presentation/pause.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/input/input.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "engine/ui/modal_panel.h"
#include "game/core/game_manager.h"

namespace game {
namespace {

constexpr double kFrame = 0.1;

// Notes the game time at which its one-second wait ends.
class oneSecondWait : public engine::Behaviour {
  public:
    // Empty until the wait is over, so a test can tell a wait still held from one that has ended,
    // and at what time.
    std::optional<double> wokeAt;
    void start() override { startRoutine(wait()); }

  private:
    engine::Routine wait() {
        co_await engine::seconds(1.0);
        wokeAt = runtime().time().time();
    }
};

class PauseTest : public ::testing::Test {
  protected:
    PauseTest() {
        gameManager::reset();
        runtime.registerScene(0, [](engine::Scene&) {});
    }
    ~PauseTest() override { gameManager::reset(); }

    void build(int32_t difficulty) {
        gameManager::difficultyModifier = difficulty;
        engine::Scene& scene = runtime.scene();
        controls = &scene.createObject("ControlFreak");
        // The pause is not handed the controls as it is the panel; they are registered in
        // gameManager, which the constructor and destructor reset.
        gameManager::controlFreak = controls;
        panel = &scene.createObject("PausePanel");
        panel->setActive(false);
        loading = &scene.createObject("Loading");
        pause = &scene.createObject("Pause").addComponent<Pause>();
        // Despite its name, this field takes the panel that pausing opens and resuming closes.
        pause->inventory = panel;
        // The pause panel is a modal panel: the back key closes it.
        panel->addComponent<engine::ui::ModalPanel>().onBack.add([this] { pause->closePanel(); });
        pause->loadingScreen = loading;
        waiter = &scene.createObject("Waiter").addComponent<oneSecondWait>();
        doomed = &scene.createObject("Doomed");
        scene.destroy(*doomed, 1.0);
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            runtime.step(kFrame);
    }
    // The back key pressed in one frame and released in the next.
    void pressBack() {
        runtime.input().scripted().setKey(engine::Key::Escape, true);
        step();
        runtime.input().scripted().setKey(engine::Key::Escape, false);
        step();
    }

    engine::Runtime runtime;
    engine::Object* controls = nullptr;
    engine::Object* panel = nullptr;
    engine::Object* loading = nullptr;
    Pause* pause = nullptr;
    oneSecondWait* waiter = nullptr;
    // A reference rather than a raw pointer like the others, because this object is destroyed
    // during the test and the reference then reads as empty.
    engine::Ref<engine::Object> doomed;
};

TEST_F(PauseTest, PausingHoldsGameTimeAndWhatWaitsOnItAndReleasesThemExactly) {
    build(1);
    step();
    EXPECT_FALSE(loading->activeSelf()) << "the loading screen hides when the pause starts";
    step(3);
    // Four frames have run, so it is 0.4 s; the press and release frames bring it to 0.6 s. The
    // key acts on its release, and the time scale of 0 counts from the frame after.
    pressBack();
    // The wait began at 0.1 s (its start), so it ends at 1.1 s; the destroy is due at 1 s.
    const double pausedAt = runtime.time().time();
    EXPECT_NEAR(pausedAt, 0.6, 1e-6) << "the release frame itself ran at full speed";
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(controls->activeSelf());
    EXPECT_EQ(runtime.time().timeScale(), 0.0f);

    // A hundred frames would be 10 s at full speed, far more than either probe has left, so a leak
    // of game time would show.
    step(100);
    EXPECT_EQ(runtime.time().time(), pausedAt);
    EXPECT_EQ(runtime.time().deltaTime(), 0.0f);
    EXPECT_FALSE(waiter->wokeAt) << "a wait of game time is held";
    EXPECT_TRUE(doomed) << "a delayed destroy is held";

    pressBack();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(controls->activeSelf());
    EXPECT_EQ(runtime.time().timeScale(), 1.0f);
    EXPECT_EQ(runtime.time().time(), pausedAt) << "the resuming frame was still paused";
    step(3);
    EXPECT_TRUE(doomed);
    step();
    EXPECT_FALSE(doomed) << "destroyed once the 0.4 s it had left have passed";
    EXPECT_FALSE(waiter->wokeAt);
    step();
    ASSERT_TRUE(waiter->wokeAt) << "the wait ends after the 0.5 s it had left, not before";
    EXPECT_NEAR(*waiter->wokeAt, 1.1, 1e-6);
}

TEST_F(PauseTest, TheTutorialPilotsLevelCannotBePaused) {
    build(0);
    step();
    pressBack();
    // The back key has already been refused; the direct call shows that the panel cannot be opened
    // that way either.
    pause->openPanel();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(controls->activeSelf());
    EXPECT_EQ(runtime.time().timeScale(), 1.0f);
}

TEST_F(PauseTest, ResumingGivesBackTouchControlsOnlyIfTheyWereShown) {
    build(2);
    step();
    controls->setActive(false);  // as a loot window hides them while it is open
    pause->openPanel();
    step(5);
    // The controls were already off when the pause began, so closing leaves them off; in the first
    // test they were on and came back.
    pause->closePanel();
    EXPECT_FALSE(controls->activeSelf());
    EXPECT_EQ(runtime.time().timeScale(), 1.0f);
}

}  // namespace
}  // namespace game
