/*
 * Tests the label that shows a balance and animates its changes. Its flags choose which static
 * balance it reads, and frame steps move the shown text towards the new value. The tests change a
 * balance, run short frames and compare the sequence of distinct texts with the expected count. A
 * last test covers the jump to the store.
 */
#include "game/progression/currency.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/text.h"
#include "game/core/scene_system.h"
#include "game/online/play_fab_saves.h"
#include "tests/game/progression/menu_fixture.h"

namespace game {
namespace {

class CurrencyTest : public testing::MenuFixture {
  protected:
    currency& moneyLabel() {
        engine::Object& cell = runtime.scene().createObject("Balance");
        auto& shown = cell.addComponent<currency>();
        shown.countAllMoney = true;
        shown.money = label("Amount");
        return shown;
    }

    // Steps `seconds` of 5 ms frames and returns each new text the label showed, in order.
    std::vector<std::string> shownFor(currency& shown, double seconds) {
        std::vector<std::string> texts;
        for (int i = 0; i < static_cast<int>(seconds / 0.005); ++i) {
            runtime.step(0.005);
            const std::string& now = shown.money->text();
            // Repeated frames with the same text are folded into one entry, so the expected lists
            // depend on the order of values and not on how many frames each one lasts.
            if (texts.empty() || texts.back() != now) texts.push_back(now);
        }
        return texts;
    }
};

TEST_F(CurrencyTest, TheFirstFlagSetChoosesTheAmountAndNoFlagShowsTheRunsMoney) {
    PlayFabSaves::energy = 1;
    PlayFabSaves::cyberCoins = 2;
    PlayFabSaves::scrap = 3;
    PlayFabSaves::money = 4;
    SceneSystem::money = 5;
    struct Case {
        bool energy, cyberCoins, scrap, money;
        int32_t shown;
    };
    // The flags are tried in the order energy, premium coins, scrap, money: the case with energy
    // and premium coins both set shows 1, the energy balance.
    for (const Case& c : {Case{false, false, false, false, 5}, Case{true, true, false, false, 1},
                          Case{false, true, true, true, 2}, Case{false, false, true, true, 3},
                          Case{false, false, false, true, 4}}) {
        currency label;
        label.energy = c.energy;
        label.cyberCoins = c.cyberCoins;
        label.scrapsCurrency = c.scrap;
        label.countAllMoney = c.money;
        EXPECT_EQ(label.amount(), c.shown);
    }
}

TEST_F(CurrencyTest, ARiseCountsUpInTenthsAndASmallChangeJumpsAfterOnePulse) {
    currency& shown = moneyLabel();
    PlayFabSaves::money = 1000;
    // The text is still empty on the first frame. The rise of 1000 then goes in steps of a tenth,
    // 100 at a time, and finishes within the 1.5 seconds.
    EXPECT_EQ(shownFor(shown, 1.5), (std::vector<std::string>{"", "100", "200", "300", "400", "500",
                                                              "600", "700", "800", "900", "1000"}));
    PlayFabSaves::money = 995;
    // A change of 5 is too small for a count, so the old text stays for a moment and then 995
    // appears at once.
    EXPECT_EQ(shownFor(shown, 1.5), (std::vector<std::string>{"1000", "995"}));
    EXPECT_EQ(shown.lastValue, 995);
}

TEST_F(CurrencyTest, ABalanceTheBackendLowersCountsDownToItNeverBelowZero) {
    currency& shown = moneyLabel();
    PlayFabSaves::money = 90;
    shownFor(shown, 1.5);
    PlayFabSaves::money = 0;
    // A tenth of the drop from 90 is 9, so the count lands exactly on 0.
    EXPECT_EQ(shownFor(shown, 1.5), (std::vector<std::string>{"90", "81", "72", "63", "54", "45",
                                                              "36", "27", "18", "9", "0"}));
}

TEST_F(CurrencyTest, ACountInterruptedByANewChangeEndsAtTheNewValue) {
    currency& shown = moneyLabel();
    PlayFabSaves::money = 1000;
    // Stops shortly before the count to 1000 is finished, so the next change arrives while it is
    // still running.
    shownFor(shown, 1.02);
    ASSERT_NE(shown.money->text(), "1000") << "the count is under way";
    PlayFabSaves::money = 300;
    const auto texts = shownFor(shown, 1.5);
    EXPECT_EQ(texts.back(), "300");
    EXPECT_EQ(shown.money->text(), "300");
    for (const auto& text : texts)
        EXPECT_LE(std::stoi(text), 1000) << "never past the amount it was counting to";
}

TEST_F(CurrencyTest, GoingToTheStoreSwitchesTheStoreToggleOn) {
    currency& shown = moneyLabel();
    auto& store = storeToggle();
    shown.storeToggle = store;
    shown.gotoStore();
    EXPECT_TRUE(store.isOn());
}

}  // namespace
}  // namespace game
