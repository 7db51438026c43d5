/*
 * Exercises the rewarded video service through a Runtime whose frames act as its clock. A
 * placement loads after initialize(), show() starts a countdown or fails, and listeners are told
 * the outcome. Notifications arrive during a later step(), not inside the call that caused them,
 * so the tests step before they read what was heard. The timers run on unscaled time, which lets a
 * video finish while the game is paused.
 */
#include "engine/services/rewarded_video.h"
#include "engine/scene/runtime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace engine {
namespace {

using Journal = std::vector<std::string>;

class Recorder : public RewardedVideoListener {
  public:
    Journal heard;
    void onPlacementReady(const std::string& id) override { heard.push_back("ready " + id); }
    void onVideoStarted(const std::string& id) override { heard.push_back("started " + id); }
    void onVideoFinished(const std::string& id, ShowResult result) override {
        heard.push_back("finished " + id + " " + std::string(toString(result)));
    }
    // The text is dropped, so the tests don't depend on the wording of errors.
    void onVideoError(const std::string&) override { heard.push_back("error"); }
};

class RewardedVideoTest : public ::testing::Test {
  protected:
    Runtime runtime;
    RewardedVideo& ads = RewardedVideo::of(runtime);
    Recorder listener;

    void SetUp() override {
        // Puts the default settings in place explicitly, so each test starts from the same values.
        ads.configure({});
        ads.addListener(listener);
    }
    void seconds(double total) {
        // The cast truncates, so half a frame is added first: 1.1 / 0.02 landing just below 55
        // would otherwise lose a frame.
        for (int i = 0; i < static_cast<int>(total / 0.02 + 0.5); ++i)
            runtime.step(0.02);
    }
    void startWith(RewardedVideoMode mode) {
        RewardedVideoSettings settings;
        settings.mode = mode;
        ads.configure(settings);
        ads.initialize("1234567");
    }
};

TEST_F(RewardedVideoTest, APlacementBecomesReadyAMomentAfterInitialising) {
    ads.initialize("1234567");
    EXPECT_EQ(ads.gameId(), "1234567");
    EXPECT_TRUE(listener.heard.empty());  // nothing is told from inside the call
    seconds(0.9);
    EXPECT_FALSE(ads.isReady("rewardedVideo"));
    // Not ready at 0.9 seconds but ready at 1.1, which brackets the loading time without relying
    // on an exact frame.
    seconds(0.2);
    EXPECT_TRUE(ads.isReady("rewardedVideo"));
    EXPECT_EQ(listener.heard, (Journal{"ready rewardedVideo"}));
    EXPECT_FALSE(ads.isReady("bannerVideo"));
    EXPECT_EQ(&RewardedVideo::of(runtime), &ads);  // one service for the process
}

TEST_F(RewardedVideoTest, AWatchedVideoFinishesAfterItsCountdownEvenWhenTheGameIsPaused) {
    ads.initialize();
    EXPECT_EQ(ads.gameId(), "prismfall-local");
    seconds(1.1);
    listener.heard.clear();
    ads.show("rewardedVideo");
    // Showing a video uses it up; the placement has to load again before it is ready.
    EXPECT_FALSE(ads.isReady("rewardedVideo"));
    // Game time stands still from here on, yet the countdown and the next load go on.
    runtime.time().setTimeScale(0.0f);
    seconds(1.0);
    ASSERT_TRUE(ads.current());
    // One of 5 seconds has passed. The tolerance of 0.03 allows for a difference of one 0.02
    // frame.
    EXPECT_NEAR(ads.current()->secondsLeft, 4.0f, 0.03f);
    EXPECT_FALSE(ads.current()->skippable);
    EXPECT_EQ(listener.heard, (Journal{"started rewardedVideo"}));
    seconds(4.1);
    EXPECT_FALSE(ads.current());
    EXPECT_EQ(listener.heard,
              (Journal{"started rewardedVideo", "finished rewardedVideo finished"}));
    seconds(1.1);  // the next video loads
    EXPECT_TRUE(ads.isReady("rewardedVideo"));
}

TEST_F(RewardedVideoTest, TheSkipControlWorksOnlyOnceItIsOffered) {
    ads.initialize();
    seconds(1.1);
    ads.show("rewardedVideo");
    seconds(1.0);
    // Refused at 1.0 second and accepted at 2.1. The second accepted-looking call returns false
    // because the video has already been skipped.
    EXPECT_FALSE(ads.skip());
    seconds(1.1);
    EXPECT_TRUE(ads.current()->skippable);
    EXPECT_TRUE(ads.skip());
    EXPECT_FALSE(ads.skip());
    // skip() does not notify listeners itself; the result reaches them in this frame.
    runtime.step(0.02);
    EXPECT_EQ(listener.heard.back(), "finished rewardedVideo skipped");
}

TEST_F(RewardedVideoTest, ShowsThatCannotHappenReportAnErrorAndAFailure) {
    ads.show("rewardedVideo");  // not initialised
    runtime.step(0.02);
    // A failed show reports an error and also a finish, so code waiting for the end of a video is
    // released.
    EXPECT_EQ(listener.heard, (Journal{"error", "finished rewardedVideo failed"}));
    listener.heard.clear();
    ads.initialize();
    ads.show("rewardedVideo");  // not loaded yet
    ads.show("other");          // no such placement
    // Both refusals are delivered in this one frame, in the order of the calls.
    runtime.step(0.02);
    EXPECT_EQ(listener.heard, (Journal{"error", "finished rewardedVideo failed", "error",
                                       "finished other failed"}));
}

TEST_F(RewardedVideoTest, SettingsMakeItNeverReadyFailOrSkip) {
    struct Case {
        RewardedVideoMode mode;
        bool ready;
        Journal afterShow;
    };
    const Case cases[] = {
        {RewardedVideoMode::NeverReady, false, {"error", "finished rewardedVideo failed"}},
        {RewardedVideoMode::FailShows, true, {"error", "finished rewardedVideo failed"}},
        {RewardedVideoMode::SkipShows,
         true,
         {"started rewardedVideo", "finished rewardedVideo skipped"}},
    };
    for (const Case& c : cases) {
        // A new Runtime per case keeps readiness and pending notifications from leaking into the
        // next.
        Runtime fresh;
        RewardedVideo& service = RewardedVideo::of(fresh);
        Recorder heard;
        service.addListener(heard);
        RewardedVideoSettings settings;
        settings.mode = c.mode;
        service.configure(settings);
        service.initialize();
        // 500 frames of 0.02 are 10 seconds, far beyond the loading time, so a placement that is
        // still not ready was held back by its mode.
        for (int i = 0; i < 500; ++i)
            fresh.step(0.02);
        EXPECT_EQ(service.isReady("rewardedVideo"), c.ready);
        heard.heard.clear();
        service.show("rewardedVideo");
        // One frame is enough for each outcome, including both the start and the finish of a video
        // skipped by its mode.
        fresh.step(0.02);
        EXPECT_EQ(heard.heard, c.afterShow);
    }
}

// Has no behaviour of its own; it serves as an owner whose lifetime limits a listener.
class CoinsButton : public Behaviour {};

TEST_F(RewardedVideoTest, AListenerWhoseOwnerIsGoneHearsNothingMore) {
    runtime.registerScene(1, [](Scene&) {});
    Object& button = runtime.scene().createObject("coins button");
    Recorder owned;
    Recorder removed;
    // The owner ties the listener to the button: once the button is destroyed, the service stops
    // calling it.
    ads.addListener(owned, button.addComponent<CoinsButton>());
    // addListener() returns the handle that removeListener() takes, so this listener is gone
    // before anything is sent.
    ads.removeListener(ads.addListener(removed));
    ads.initialize();
    seconds(1.1);
    EXPECT_EQ(owned.heard, (Journal{"ready rewardedVideo"}));

    ads.show("rewardedVideo");
    runtime.loadScene(1);  // the menu goes, and its button with it
    // Covers the 5 second video and the load of about a second after it. The video outlives the
    // scene change, so the fixture's listener, which has no owner, hears it through.
    seconds(6.2);
    EXPECT_EQ(owned.heard, (Journal{"ready rewardedVideo"}));
    EXPECT_TRUE(removed.heard.empty());
    EXPECT_EQ(listener.heard.size(), 4u);  // ready, started, finished, ready again
}

TEST_F(RewardedVideoTest, BadSettingsAreRefused) {
    RewardedVideoSettings negative;
    negative.videoSeconds = -1.0f;
    EXPECT_THROW(ads.configure(negative), std::invalid_argument);
    RewardedVideoSettings none;
    none.placements.clear();
    EXPECT_THROW(ads.configure(none), std::invalid_argument);

    struct Case {
        const char* value;
        RewardedVideoMode mode;
    };
    for (const Case c :
         {Case{"never-ready", RewardedVideoMode::NeverReady},
          Case{"fail", RewardedVideoMode::FailShows}, Case{"skip", RewardedVideoMode::SkipShows},
          Case{"normal", RewardedVideoMode::Normal}}) {
        ::setenv("PRISMFALL_ADS", c.value, 1);
        // The environment is read on each call, so changing the variable inside the loop takes
        // effect at once.
        EXPECT_EQ(RewardedVideoSettings::fromEnvironment().mode, c.mode) << c.value;
        EXPECT_EQ(toString(c.mode), c.value) << "a record names the mode as the setting does";
    }
    ::setenv("PRISMFALL_ADS", "sometimes", 1);
    // An unknown value throws instead of falling back to normal mode. The variable belongs to the
    // whole process, so it is removed afterwards to keep it from reaching later tests.
    EXPECT_THROW((void)RewardedVideoSettings::fromEnvironment(), std::invalid_argument);
    ::unsetenv("PRISMFALL_ADS");
}

}  // namespace
}  // namespace engine
