/*
 * Checks the menu's notification badges against the player's money, paragon levels and inventory.
 * The tests write the static save and inventory data, raise the shared update event and then read
 * which badge objects are active. Without the raise the badges would not be expected to follow the
 * new data.
 */
#include "game/progression/badge_manager.h"

#include <gtest/gtest.h>

#include <memory>

#include "game/online/inventory_item_stats.h"
#include "game/online/play_fab_inventory.h"
#include "game/online/play_fab_saves.h"
#include "game/progression/paragon_system.h"
#include "tests/game/progression/menu_fixture.h"

namespace game {
namespace {

class BadgeManagerTest : public testing::MenuFixture {
  protected:
    void SetUp() override {
        // The base set-up loads the scene that receives these objects, so it has to run first.
        MenuFixture::SetUp();
        engine::Scene& scene = runtime.scene();
        badges = &scene.createObject("Badges").addComponent<BadgeManager>();
        badges->paragon = scene.createObject("Paragon").addComponent<paragonSystem>();
        // Walks the badge fields through pointers to members and gives each a separate object, so
        // one badge's state cannot hide another's.
        for (auto badge : {&BadgeManager::invetoryNavBarBadge, &BadgeManager::paragonNavBarBadge,
                           &BadgeManager::healthParagonBadge, &BadgeManager::damageParagonBadge,
                           &BadgeManager::armorParagonBadge, &BadgeManager::dotArmorParagonBadge})
            badges.get()->*badge = scene.createObject("Badge");
    }

    static std::shared_ptr<inventoryItemStats> protocol(int32_t equipped) {
        return std::make_shared<inventoryItemStats>("Protocol", 0, 1, equipped, 0, 0, 0, 0, 0, 0, 0,
                                                    0, 0);
    }

    engine::Ref<BadgeManager> badges;
};

TEST_F(BadgeManagerTest, ParagonBadgesFollowTheMoneyAgainstEachNextLevelsPrice) {
    struct Case {
        int32_t healthLevel, money;
        bool health, others;
    };
    // Level 0 costs 65 and level 10 costs 135. With 100 coins at health level 10, health is out of
    // reach while the other stats, still at level 0, are affordable, so the navigation badge stays
    // on.
    for (const Case& c : {Case{0, 65, true, true}, Case{0, 64, false, false},
                          Case{10, 100, false, true}, Case{10, 135, true, true}}) {
        SCOPED_TRACE(::testing::Message() << c.money << " at health level " << c.healthLevel);
        PlayFabSaves::maxHealth = c.healthLevel;
        PlayFabSaves::money = c.money;
        PlayFabSaves::updateLoop.raise();
        EXPECT_EQ(badges->healthParagonBadge->activeSelf(), c.health);
        EXPECT_EQ(badges->damageParagonBadge->activeSelf(), c.others);
        EXPECT_EQ(badges->armorParagonBadge->activeSelf(), c.others);
        EXPECT_EQ(badges->dotArmorParagonBadge->activeSelf(), c.others);
        EXPECT_EQ(badges->paragonNavBarBadge->activeSelf(), c.health || c.others);
    }
}

TEST_F(BadgeManagerTest, TheInventoryBadgeShowsWhileANewProtocolIsListed) {
    PlayFabInventory::item = {protocol(0), protocol(2)};
    PlayFabSaves::updateLoop.raise();
    EXPECT_FALSE(badges->invetoryNavBarBadge->activeSelf());
    // An equipped value of -1 marks a protocol as new; 0 and 2 above do not light the badge.
    PlayFabInventory::item.push_back(protocol(-1));
    PlayFabSaves::updateLoop.raise();
    EXPECT_TRUE(badges->invetoryNavBarBadge->activeSelf());
    PlayFabInventory::item.back()->isEquipped = 0;
    PlayFabSaves::updateLoop.raise();
    EXPECT_FALSE(badges->invetoryNavBarBadge->activeSelf());
}

}  // namespace
}  // namespace game
