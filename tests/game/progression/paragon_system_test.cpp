/*
 * Tests the screen that sells permanent stat levels. Raising the save event refreshes the level
 * and stat texts; choosing a stat opens a confirmation with title, next level and price;
 * confirming either sends the purchase to the backend or switches the store toggle on. The tests
 * set the static saves directly and use the fixture's call list, which also settles the network,
 * to see what was sent and to let answers arrive.
 */
#include "game/progression/paragon_system.h"

#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/online/play_fab_saves.h"
#include "tests/game/progression/menu_fixture.h"

namespace game {
namespace {

class ParagonSystemTest : public testing::MenuFixture {
  protected:
    void SetUp() override {
        MenuFixture::SetUp();
        engine::Object& screen = runtime.scene().createObject("Paragon");
        paragon = &screen.addComponent<paragonSystem>();
        store = &storeToggle();
        paragon->storeToggle = store;
        window = &runtime.scene().createObject("Confirm");
        // Starts closed so that a test can tell that choosing a stat opened it.
        window->setActive(false);
        paragon->confirmWindow = window;
        paragon->title = label("Title");
        paragon->levelText = label("Level");
        paragon->priceText = label("Price");
        paragon->refusalText = label("Refusal");
        paragon->healthLevel = label("HealthLevel");
        paragon->damageLevel = label("DamageLevel");
        paragon->armorLevel = label("ArmorLevel");
        paragon->elementalArmorLevel = label("BurnLevel");
        paragon->healthDescription = label("Health");
        paragon->damageDescription = label("Damage");
        paragon->armorDescription = label("Armor");
        paragon->elementalDescription = label("Burn");
    }

    engine::Ref<paragonSystem> paragon;
    engine::Ref<engine::ui::Toggle> store;
    engine::Ref<engine::Object> window;
};

TEST_F(ParagonSystemTest, ShowsEachLevelWithTheBaseStatItGives) {
    struct Case {
        int32_t level;
        const char *health, *damage, *armor, *burn;
    };
    // Armor and burn resistance gain 6 per level, so level 10 gives 48 + 60 = 108. Health and
    // damage grow unevenly, from 753 to 846 and from 108 to 123 for the first level, so their
    // values are listed and not derived.
    for (const Case& c :
         {Case{0, "Health\n753", "Damage\n108", "Armor\n48", "Burn Resistance\n48"},
          Case{1, "Health\n846", "Damage\n123", "Armor\n54", "Burn Resistance\n54"},
          Case{2, "Health\n939", "Damage\n135", "Armor\n60", "Burn Resistance\n60"},
          Case{10, "Health\n1731", "Damage\n252", "Armor\n108", "Burn Resistance\n108"}}) {
        SCOPED_TRACE(c.level);
        // The four saved fields hold levels, not stat points, so one number can be given to them
        // all.
        PlayFabSaves::maxHealth = PlayFabSaves::damagePerBullet = PlayFabSaves::armor =
            PlayFabSaves::DOTArmor = c.level;
        PlayFabSaves::updateLoop.raise();
        EXPECT_EQ(paragon->healthLevel->text(), std::to_string(c.level));
        EXPECT_EQ(paragon->elementalArmorLevel->text(), std::to_string(c.level));
        EXPECT_EQ(paragon->healthDescription->text(), c.health);
        EXPECT_EQ(paragon->damageDescription->text(), c.damage);
        EXPECT_EQ(paragon->armorDescription->text(), c.armor);
        EXPECT_EQ(paragon->elementalDescription->text(), c.burn);
    }
}

TEST_F(ParagonSystemTest, EachConfirmationShowsItsTitleTheNextLevelAndItsPrice) {
    // The price belongs to the level being left: at level 4 the window offers LEVEL 5 for 90
    // coins. The steps are uneven, 5 coins at first and more later, which is why several ranges
    // are sampled.
    for (const auto& [level, price] :
         {std::pair{0, 65}, {1, 70}, {2, 75}, {4, 90}, {5, 100}, {10, 135}, {20, 210}, {50, 450}}) {
        SCOPED_TRACE(level);
        PlayFabSaves::damagePerBullet = level;
        paragon->upgradeDamage();
        EXPECT_TRUE(window->activeSelf());
        EXPECT_EQ(paragon->index, 1);
        EXPECT_EQ(paragon->title->text(), "Upgrade Damage to");
        EXPECT_EQ(paragon->levelText->text(), "LEVEL " + std::to_string(level + 1));
        EXPECT_EQ(paragon->price, price);
        EXPECT_EQ(paragon->priceText->text(), "Upgrade for " + std::to_string(price) + " Coins");
        EXPECT_EQ(paragon->getDamagePrice(), price);
    }
    // Armor at level 2 costs 75, the same as damage at level 2 above.
    PlayFabSaves::armor = 2;
    paragon->upgradeArmor();
    EXPECT_EQ(paragon->title->text(), "Upgrade Armor to");
    EXPECT_EQ(paragon->getArmorPrice(), 75);
    paragon->upgradeElementalArmor();
    EXPECT_EQ(paragon->title->text(), "Upgrade Burn Resistance to");
    // The index records which stat the open confirmation is for, 1 for damage and 3 for burn
    // resistance, so the confirm button needs no argument.
    EXPECT_EQ(paragon->index, 3);
}

TEST_F(ParagonSystemTest, BuysWithExactlyEnoughMoneyAndOpensTheStoreWhenOneShort) {
    PlayFabSaves::maxHealth = 4;
    paragon->upgradeHealth();
    ASSERT_EQ(paragon->price, 90);

    PlayFabSaves::money = 89;
    paragon->Upgrade();
    EXPECT_TRUE(store->isOn());
    EXPECT_TRUE(calls("BuyHealth").empty());

    // Switched off again so that the next check shows whether the second attempt touched it.
    store->setIsOn(false);
    PlayFabSaves::money = 90;
    paragon->Upgrade();
    EXPECT_FALSE(store->isOn());
    const auto sent = calls("BuyHealth");
    ASSERT_EQ(sent.size(), 1u);
    // The request carries the level to reach, 4 + 1 = 5, together with the price that was shown.
    EXPECT_EQ(sent[0], (nlohmann::json{{"MaxHealth", 5}, {"cost", 90}}));
    // Checked after the call list has settled the network, so the answer has already come in.
    EXPECT_FALSE(window->activeSelf()) << "a bought level closes the confirmation";
}

TEST_F(ParagonSystemTest, APurchaseClickedTwiceBeforeTheAnswerIsSentOnce) {
    PlayFabSaves::money = 1000;
    paragon->upgradeArmor();
    paragon->Upgrade();
    // The first request is still unanswered, so this click is dropped.
    paragon->Upgrade();
    EXPECT_TRUE(paragon->purchasePending());
    EXPECT_EQ(calls("BuyArmor").size(), 1u);
    EXPECT_FALSE(paragon->purchasePending()) << "the answer ends the wait";
    paragon->Upgrade();
    EXPECT_EQ(calls("BuyArmor").size(), 2u);
}

TEST_F(ParagonSystemTest, ARefusedPurchaseIsShownAndChangesNothing) {
    net.fake.fail("POST /v1/functions/BuyDOTArmor", 409, "price_mismatch",
                  "The price of that level has changed");
    PlayFabSaves::money = 500;
    paragon->upgradeElementalArmor();
    paragon->Upgrade();
    // Delivers the refusal; the checks below depend on it having arrived.
    EXPECT_EQ(calls("BuyDOTArmor").size(), 1u);
    EXPECT_EQ(paragon->refusalText->text(), "The price of that level has changed");
    EXPECT_TRUE(window->activeSelf()) << "the confirmation stays open with the reason";
    EXPECT_FALSE(paragon->purchasePending());
    // Level and balance keep their values because a refused purchase must not be applied locally.
    EXPECT_EQ(PlayFabSaves::DOTArmor, 0);
    EXPECT_EQ(PlayFabSaves::money, 500);
    paragon->upgradeElementalArmor();
    EXPECT_EQ(paragon->refusalText->text(), "") << "a new confirmation starts clean";
}

}  // namespace
}  // namespace game
