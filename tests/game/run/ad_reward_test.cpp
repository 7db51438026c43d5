/*
 * Covers the menu's offer of coins for a rewarded video, from the stored start counter that
 * decides whether it appears to the notice a player gets afterwards. Each case builds its own
 * isolated runtime, stores the counter, lets the first video load and creates the offer last,
 * because the component looks at the counter and at the video when it starts. Without a signed-in
 * backend no coins can be credited, so the tests read the button, the preferences and the notices.
 */
#include "game/run/ad_reward.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/prefs.h"
#include "engine/scene/runtime.h"
#include "engine/ui/button.h"
#include "tests/game/temp_file.h"

namespace game {
namespace {

// The menu's coins offer: shown only while the start counter stands at 3 and a video is ready;
// each start moves the counter on, 9 wrapping to none.
TEST(AdReward, TheCoinsOfferFollowsTheReminderCycle) {
    struct Case {
        int32_t stored;
        bool offered;
        bool keptAfter;
        int32_t after;
    };
    // A stored 3 shows the offer and becomes 4. After 9 the key is removed instead of being set to
    // 0, so `after` is not looked at in that case. A missing key counts like 0: both end at 1.
    for (const Case& c : {Case{3, true, true, 4}, Case{9, false, false, 0}, Case{0, false, true, 1},
                          Case{-1, false, true, 1}}) {
        SCOPED_TRACE(c.stored);
        engine::Runtime runtime(testing::isolatedRuntime());
        // A negative value stands for a player who has no counter yet, so nothing is written.
        if (c.stored >= 0) runtime.prefs().setInt(AdReward::reminderKey, c.stored);
        engine::RewardedVideo::of(runtime).initialize();
        // 40 frames at 30 a second are about 1.3 s, enough for the first video to become ready.
        for (int i = 0; i < 40; ++i)
            runtime.step(1.0 / 30.0);
        engine::Object& offer = runtime.scene().createObject("FreeCoins");
        auto& reward = runtime.scene().createObject("Offer").addComponent<AdReward>();
        reward.myButton = &offer.addComponent<engine::ui::Button>();
        reward.rewardValue = 5;
        runtime.step(1.0 / 30.0);
        EXPECT_EQ(offer.activeSelf(), c.offered);
        EXPECT_EQ(runtime.prefs().has(AdReward::reminderKey), c.keptAfter);
        if (c.keptAfter) {
            EXPECT_EQ(runtime.prefs().getInt(AdReward::reminderKey), c.after);
        }
        // Reads the file through a second Prefs object, so a value held just in memory would not
        // pass.
        engine::Prefs saved(runtime.prefs().file());
        EXPECT_EQ(saved.has(AdReward::reminderKey), c.keptAfter) << "saved at once";
    }
}

// The coins offer tells the player what each video earned, here that a finished one's coins
// could not be credited (no backend); its button hides while a video plays and comes back,
// clickable, once the next one is ready.
TEST(AdReward, TheCoinsOfferTellsWhatAVideoEarnedAndReturnsWhenTheNextIsReady) {
    struct Case {
        engine::RewardedVideoMode mode;
        bool skip;
        const char* told;
    };
    for (const Case& c :
         {Case{engine::RewardedVideoMode::Normal, false,
               "coins could not be credited: No connection to the game service"},
          Case{engine::RewardedVideoMode::Normal, true, AdReward::unfinishedNotice},
          Case{engine::RewardedVideoMode::FailShows, false, AdReward::unfinishedNotice}}) {
        SCOPED_TRACE(c.told);
        engine::Runtime runtime(testing::isolatedRuntime());
        const auto frames = [&runtime](int count) {
            for (int i = 0; i < count; ++i)
                runtime.step(1.0 / 30.0);
        };
        // The offer appears at this counter value alone, so the button can be clicked in all three
        // cases.
        runtime.prefs().setInt(AdReward::reminderKey, AdReward::reminderOffer);
        engine::RewardedVideoSettings settings;
        settings.mode = c.mode;
        engine::RewardedVideo::of(runtime).configure(settings);
        engine::RewardedVideo::of(runtime).initialize();
        frames(40);
        engine::Object& offer = runtime.scene().createObject("FreeCoins");
        auto& reward = runtime.scene().createObject("Offer").addComponent<AdReward>();
        auto& button = offer.addComponent<engine::ui::Button>();
        reward.myButton = &button;
        reward.rewardValue = 5;
        std::vector<std::string> told;
        reward.notice = [&told](const std::string& text) { told.push_back(text); };
        frames(1);
        ASSERT_TRUE(button.usable());

        ASSERT_TRUE(button.click());
        EXPECT_FALSE(offer.activeSelf()) << "hidden while the video plays";
        // 70 frames, about 2.3 s, bring the video to a point where it can still be skipped.
        frames(30 * 2 + 10);
        if (c.skip) {
            EXPECT_TRUE(engine::RewardedVideo::of(runtime).skip());
        }
        // Five more seconds let an unskipped video finish and, in each case, the next one load.
        frames(30 * 5);
        // Exactly one notice per video, whichever way it ended.
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find(c.told), std::string::npos) << told[0];
        EXPECT_TRUE(offer.activeSelf()) << "the next video is ready";
        EXPECT_TRUE(button.usable());
    }
}

}  // namespace
}  // namespace game
