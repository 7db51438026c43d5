// The game-over window on the level scene's own build, with the shipped player and a scripted
// backend: one revive per run, by coins or by a rewarded video, and the countdown back to the
// main menu.

#include "game/run/game_over.h"

#include <gtest/gtest.h>

#include <string>

#include "../combat/player_fixture.h"
#include "engine/services/rewarded_video.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_driver.h"
#include "game/combat/health.h"
#include "game/content/game_over_window.h"
#include "game/core/scene_system.h"
#include "game/online/online_services.h"
#include "game/run/ad_reward.h"
#include "tests/engine/log_capture.h"
#include "tests/game/online/fake_backend.h"
#include "tests/game/temp_file.h"

namespace game::testing {
namespace {

// Runs the window in a runtime of its own, named `level`, next to a scripted backend. SetUp signs
// in, registers an empty menu scene and a level scene, and steps until a video is ready; the tests
// then kill the player with die() and press the window's buttons. `net` is declared before `level`
// and so is destroyed after it, which the frame handler that uses it relies on.
class GameOverTest : public PlayerFixture {
  protected:
    GameOverTest() : level(isolatedRuntime()) {
        // Replies from the backend are delivered at the start of a frame, so a call made by a
        // click takes effect in a later step.
        level.frameStarted().add([this] { net.transport.pump(); });
    }

    void SetUp() override {
        SceneSystem::reset();
        onlineServices().backend = &net.backend;
        ASSERT_TRUE(net.signIn());
        level.registerScene(SceneSystem::mainIndex, [](engine::Scene&) {});
        // The builder stores raw pointers into the scene it creates. They are valid until the menu
        // scene replaces it, so a test must not use them after the countdown has ended.
        level.registerScene(SceneSystem::levelIndex, [this](engine::Scene& scene) {
            touchControls = &scene.createObject("Controls");
            gameManager::controlFreak = touchControls;
            window = &buildGameOverWindow(scene);
            player = &scene.instantiate(playerTemplate::shipped().recipe(), {0, 0.9f, 0});
        });
        SceneSystem::useRuntime(&level);
        // The settings come from a virtual function, which is why this happens in SetUp: a call
        // from the base constructor would not reach the override in GameOverVideoTest.
        engine::RewardedVideo::of(level).configure(videoSettings());
        engine::RewardedVideo::of(level).initialize();
        PlayFabSaves::cyberCoins = 40;
        level.loadScene(SceneSystem::levelIndex);
        frames(70);  // the video becomes ready after 1 s
    }
    void TearDown() override {
        onlineServices().backend = nullptr;
        SceneSystem::reset();
    }

    virtual engine::RewardedVideoSettings videoSettings() const { return {}; }

    void frames(int count) {
        for (int i = 0; i < count; ++i)
            level.step(kFrame);
    }
    // Frames until the backend has answered every call sent so far.
    void answered() {
        ASSERT_TRUE(net.settle());
        frames(1);
    }

    // A lethal hit, and the frame in which the opened window's behaviours start.
    void die() {
        player->getComponent<health>()->applyDamage(1000000);
        frames(1);
    }
    int32_t playerHealth() const { return player->getComponent<properties>()->health; }
    // Finds a part whether or not it is visible. The name has to exist, since the result is
    // dereferenced without a check.
    engine::Object& part(const char* name) const {
        return window->transform().find(name)->object();
    }
    std::string subtitle() const {
        return part("Subtitle").getComponent<engine::ui::Text>()->text();
    }
    // False for every part while the window itself is hidden, even for a part that is switched on.
    bool shown(const char* name) const { return part(name).activeInHierarchy(); }
    gameOver& over() const { return *window->getComponent<gameOver>(); }
    // Counts the requests sent, so a payment the backend refused is included.
    size_t coinPayments() const {
        return net.fake.requestsTo("POST /v1/functions/ConsumeCyberCoins").size();
    }

    BackendFixture net;
    engine::Runtime level;
    engine::Object* touchControls = nullptr;
    engine::Object* window = nullptr;
    engine::Object* player = nullptr;
};

TEST_F(GameOverTest, ACoinReviveRestoresThePlayerOnceAndASecondDeathCountsDownToTheMenu) {
    EXPECT_FALSE(window->activeSelf()) << "hidden during play";
    EXPECT_EQ(gameManager::gameOverWindow.get(), window);
    SceneSystem::money = 12;
    die();
    ASSERT_TRUE(window->activeSelf());
    EXPECT_FALSE(touchControls->activeSelf());
    EXPECT_EQ(subtitle(), gameOver::reviveOffered);
    EXPECT_EQ(part("Counter").getComponent<engine::ui::Text>()->text(), "5");
    EXPECT_TRUE(shown("Revive"));
    EXPECT_TRUE(shown("ReviveVideo"));

    part("Revive").getComponent<engine::ui::Button>()->click();
    answered();
    EXPECT_EQ(coinPayments(), 1u) << "30 coins spent";
    EXPECT_TRUE(SceneSystem::hasRevivedOnce);
    EXPECT_EQ(playerHealth(), characterSheet::maxHealth);
    EXPECT_TRUE(player->getComponent<movement>()->isAlive);
    EXPECT_FALSE(window->activeSelf());
    EXPECT_TRUE(touchControls->activeSelf()) << "the controls are back";
    // Six seconds are longer than the countdown of five, so a countdown left running would have
    // loaded the menu by now.
    frames(64 * 6);
    EXPECT_EQ(level.scene().buildIndex(), SceneSystem::levelIndex) << "no countdown ran on";

    die();
    EXPECT_EQ(subtitle(), gameOver::outOfRevives);
    EXPECT_FALSE(shown("Revive"));
    EXPECT_FALSE(shown("ReviveShadow"));
    EXPECT_FALSE(shown("ReviveVideo")) << "the run's one revive is used";
    // The button is hidden, so the method is called directly to show that it refuses by itself.
    over().revive();
    // die() has already run one frame, so this reaches frame 318 of the 320 in five seconds, with
    // the level still loaded. Three more frames pass the end.
    frames(64 * 5 - 3);
    EXPECT_EQ(coinPayments(), 1u) << "no second revive is sold";
    EXPECT_EQ(level.scene().buildIndex(), SceneSystem::levelIndex);
    frames(3);
    EXPECT_EQ(level.scene().buildIndex(), SceneSystem::mainIndex);
    EXPECT_EQ(SceneSystem::money, 12) << "the run's money is kept";
}

// With 29 coins the price of 30 is out of reach and no request is sent. With 40 the request goes
// out and the backend turns it down, so one payment attempt is counted and its message is shown.
TEST_F(GameOverTest, ACoinReviveIsRefusedWithItsReasonAndNothingGranted) {
    struct Case {
        const char* name;
        int32_t coins;
        bool backendRefuses;
        const char* message;
        size_t payments;
    };
    for (const Case& c : {Case{"29 coins", 29, false, "You do not have enough", 0},
                          Case{"backend refuses", 40, true, "Not enough premium coins", 1}}) {
        SCOPED_TRACE(c.name);
        // Keeps the count of payment attempts to the current case.
        net.fake.forgetRequests();
        PlayFabSaves::cyberCoins = c.coins;
        if (c.backendRefuses) {
            net.fake.fail("POST /v1/functions/ConsumeCyberCoins", 409, "insufficient_funds",
                          "Not enough premium coins");
        }
        die();
        EXPECT_EQ(shown("Revive"), c.coins >= gameOver::reviveCost);
        // The shadow stays visible even when the button above it is hidden for lack of coins.
        EXPECT_TRUE(shown("ReviveShadow"));
        EXPECT_EQ(subtitle(), gameOver::reviveOffered);
        // Called directly because the button is hidden in the 29-coin case.
        over().revive();
        answered();
        EXPECT_NE(subtitle().find(c.message), std::string::npos) << subtitle();
        EXPECT_EQ(coinPayments(), c.payments);
        EXPECT_FALSE(SceneSystem::hasRevivedOnce);
        EXPECT_LE(playerHealth(), 0);
        EXPECT_TRUE(window->activeSelf()) << "the countdown runs on";
        // Closes the window so that the next case's death has to open it again.
        window->setActive(false);
    }
}

// `name` becomes part of the test's name, so it may hold only letters and digits and must be
// unique. `revives` is the expected result of the first video, not of the second try.
struct VideoCase {
    const char* name;
    engine::RewardedVideoMode mode;
    bool skip;
    bool revives;
};

class GameOverVideoTest : public GameOverTest, public ::testing::WithParamInterface<VideoCase> {
  protected:
    engine::RewardedVideoSettings videoSettings() const override {
        engine::RewardedVideoSettings settings;
        settings.mode = GetParam().mode;
        return settings;
    }
};

TEST_P(GameOverVideoTest, OnlyAFinishedVideoRevivesAndAnUnfinishedOneCanBeTriedAgain) {
    const VideoCase& c = GetParam();
    // Without coins the video is the one way left to revive.
    PlayFabSaves::cyberCoins = 0;
    die();
    ASSERT_TRUE(shown("ReviveVideo"));
    engine::testing::LogCapture log;
    part("ReviveVideo").getComponent<engine::ui::Button>()->click();
    EXPECT_FALSE(window->activeSelf()) << "the window closes while the video plays";
    // A finished video needs its full five seconds and a skipped one is broken off after three. A
    // failing one never plays, so the few frames below are enough.
    if (c.skip) {
        frames(64 * 3);
        EXPECT_TRUE(engine::RewardedVideo::of(level).skip());
    } else if (c.revives) {
        frames(64 * 5);
    }
    frames(8);
    EXPECT_EQ(SceneSystem::hasRevivedOnce, c.revives);
    EXPECT_EQ(playerHealth() > 0, c.revives);
    EXPECT_EQ(window->activeSelf(), !c.revives) << "an unfinished video brings the window back";
    const bool warned = log.text().find(AdReward::failedWarning) != std::string::npos;
    // A skipped video is the player's decision and logs nothing; the warning belongs to a video
    // that could not be shown.
    EXPECT_EQ(warned, c.mode == engine::RewardedVideoMode::FailShows);
    EXPECT_EQ(coinPayments(), 0u);
    if (c.revives) {
        // Asks the button itself, because shown() would be false anyway while the window is
        // closed.
        EXPECT_FALSE(part("ReviveVideo").activeSelf());
        frames(64 * 6);
        EXPECT_EQ(level.scene().buildIndex(), SceneSystem::levelIndex) << "no countdown ran on";
        return;
    }
    // The next video is not ready yet: its button stays hidden and unclickable until it is,
    // then the player may try again while the countdown runs.
    const auto* video = part("ReviveVideo").getComponent<engine::ui::Button>();
    EXPECT_FALSE(shown("ReviveVideo"));
    EXPECT_FALSE(video->usable());
    // With the 8 frames above this makes 72, a little over the second that the next video needs to
    // load.
    frames(64);
    ASSERT_TRUE(shown("ReviveVideo")) << "back as soon as a video is ready";
    EXPECT_TRUE(video->usable());
    engine::ui::UiDriver(level).click("GameOverCanvas/GameOver/ReviveVideo");
    EXPECT_FALSE(window->activeSelf()) << "the second try plays";
    const bool plays = c.mode == engine::RewardedVideoMode::Normal;
    // The second try is not skipped, so in the "Skipped" case it runs to its end and revives. In
    // the "Failed" case it fails again and the window comes back.
    frames(plays ? 64 * 5 + 8 : 8);
    EXPECT_EQ(SceneSystem::hasRevivedOnce, plays) << "a watched second try revives";
    EXPECT_EQ(window->activeSelf(), !plays);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, GameOverVideoTest,
    ::testing::Values(VideoCase{"Finished", engine::RewardedVideoMode::Normal, false, true},
                      VideoCase{"Skipped", engine::RewardedVideoMode::Normal, true, false},
                      VideoCase{"Failed", engine::RewardedVideoMode::FailShows, false, false}),
    [](const ::testing::TestParamInfo<VideoCase>& info) { return std::string(info.param.name); });

// A burn still ticking on the dead player opens the window again while the video plays; the
// finished video must close it, or its countdown would end the revived run.
TEST_F(GameOverTest, AVideoReviveClosesTheWindowABurnReopenedDuringTheVideo) {
    PlayFabSaves::cyberCoins = 0;
    die();
    part("ReviveVideo").getComponent<engine::ui::Button>()->click();
    frames(64);
    // A second lethal hit takes the place of the burn and opens the window one second into the
    // video.
    die();
    ASSERT_TRUE(window->activeSelf());
    // The video is over about four seconds into the reopened window's countdown of five, so the
    // revive comes just in time to stop it.
    frames(64 * 5);
    EXPECT_TRUE(SceneSystem::hasRevivedOnce);
    EXPECT_GT(playerHealth(), 0);
    EXPECT_FALSE(window->activeSelf());
    frames(64 * 6);
    EXPECT_EQ(level.scene().buildIndex(), SceneSystem::levelIndex);
}

}  // namespace
}  // namespace game::testing
