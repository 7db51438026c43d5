#include "game/run/ad_reward.h"

#include <gtest/gtest.h>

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
    for (const Case& c : {Case{3, true, true, 4}, Case{9, false, false, 0}, Case{0, false, true, 1},
                          Case{-1, false, true, 1}}) {
        SCOPED_TRACE(c.stored);
        engine::Runtime runtime(testing::isolatedRuntime());
        if (c.stored >= 0) runtime.prefs().setInt(AdReward::reminderKey, c.stored);
        engine::RewardedVideo::of(runtime).initialize();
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
        engine::Prefs saved(runtime.prefs().file());
        EXPECT_EQ(saved.has(AdReward::reminderKey), c.keptAfter) << "saved at once";
    }
}

}  // namespace
}  // namespace game
