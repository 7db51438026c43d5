/*
 * Tests the shop offers that turn premium coins into energy, money or scrap. An offer works out
 * its amount when it starts, from its kind, its tier and the highest difficulty reached, and then
 * sends that amount with its cost to a server function. The tests read the sent parameters from
 * the scripted backend, and asking for them also delivers the pending answers.
 */
#include "game/progression/convert_currency.h"

#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "game/online/play_fab_saves.h"
#include "tests/game/progression/menu_fixture.h"

namespace game {
namespace {

class ConvertCurrencyTest : public testing::MenuFixture {
  protected:
    // An offer that starts with the scene's next frame.
    convertCurrency& offer(bool energy, bool coin, bool scrap, int32_t tier = 1,
                           int32_t cost = 30) {
        engine::Object& cell = runtime.scene().createObject("Offer");
        auto& made = cell.addComponent<convertCurrency>();
        made.convertToEnergy = energy;
        made.convertToCoin = coin;
        made.convertToScrap = scrap;
        made.tier = tier;
        made.cost = cost;
        made.amountText = label("Amount");
        made.refusalText = label("Refusal");
        // The fields must be set before this step, because the component starts in it and computes
        // the amount from them.
        runtime.step(0.01);
        return made;
    }
};

TEST_F(ConvertCurrencyTest, TheAmountFollowsTheKindTierAndHighestDifficultyWhenTheOfferStarts) {
    struct Case {
        bool energy, coin, scrap;
        int32_t tier, highest, amount;
    };
    // Energy is 5 even at difficulty 9. Scrap is four per difficulty with a floor of 4, so 0 and 1
    // both give 4 and 6 gives 24. Tier 2 doubles the coins at difficulty 6 from 1050 to 2100. In
    // the last case energy wins over coin when both flags are set.
    for (const Case& c :
         {Case{true, false, false, 1, 9, 5}, Case{false, true, false, 1, 0, 650},
          Case{false, true, false, 1, 6, 1050}, Case{false, true, false, 1, 10, 1350},
          Case{false, true, false, 2, 6, 2100}, Case{false, false, true, 1, 0, 4},
          Case{false, false, true, 1, 1, 4}, Case{false, false, true, 1, 6, 24},
          Case{false, false, true, 1, 10, 40}, Case{true, true, false, 1, 6, 5}}) {
        SCOPED_TRACE(::testing::Message() << c.tier << " at " << c.highest);
        PlayFabSaves::highestDifficulty = c.highest;
        convertCurrency& made = offer(c.energy, c.coin, c.scrap, c.tier);
        EXPECT_EQ(made.maxRunValue, c.amount);
        EXPECT_EQ(made.amountText->text(), std::to_string(c.amount));
    }
    PlayFabSaves::highestDifficulty = 10;
    convertCurrency& made = offer(false, true, false);
    PlayFabSaves::highestDifficulty = 30;
    runtime.step(0.01);
    EXPECT_EQ(made.maxRunValue, 1350) << "fixed when the offer started";
}

TEST_F(ConvertCurrencyTest, SendsTheOfferOnlyWhenThePremiumCoinsSuffice) {
    PlayFabSaves::highestDifficulty = 6;
    convertCurrency& money = offer(false, true, false);
    // The cost is 30, so 29 is one short and 30 is just enough.
    PlayFabSaves::cyberCoins = 29;
    money.convert();
    EXPECT_TRUE(calls("BuyMoney").empty());
    PlayFabSaves::cyberCoins = 30;
    money.convert();
    const auto sent = calls("BuyMoney");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (nlohmann::json{{"amount", 1050}, {"cost", 30}}));

    offer(false, false, true).convert();
    offer(true, false, false).convert();
    EXPECT_EQ(calls("BuyScrap").size(), 1u);
    EXPECT_EQ(calls("BuyEnergy").size(), 1u);
}

TEST_F(ConvertCurrencyTest, AConversionClickedTwiceBeforeTheAnswerIsSentOnce) {
    PlayFabSaves::cyberCoins = 500;
    convertCurrency& energy = offer(true, false, false);
    energy.convert();
    energy.convert();
    // Reading the calls settles the network, which ends the wait for an answer; that is why the
    // next click goes out as a second request.
    EXPECT_EQ(calls("BuyEnergy").size(), 1u);
    energy.convert();
    EXPECT_EQ(calls("BuyEnergy").size(), 2u);
}

TEST_F(ConvertCurrencyTest, ARefusedConversionIsShownToThePlayer) {
    net.fake.fail("POST /v1/functions/BuyScrap", 409, "unknown_offer",
                  "That offer is no longer sold");
    PlayFabSaves::cyberCoins = 500;
    convertCurrency& scrap = offer(false, false, true);
    scrap.convert();
    // This has to come before the text check, since the refusal reaches the label only once the
    // answer is delivered.
    EXPECT_EQ(calls("BuyScrap").size(), 1u);
    EXPECT_EQ(scrap.refusalText->text(), "That offer is no longer sold");
    EXPECT_FALSE(scrap.conversionPending());
}

}  // namespace
}  // namespace game
