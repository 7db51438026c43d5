/*
 * Tests the window that compares a found item with the equipped one and lets the player equip or
 * sell it. Each test hands an item to show(), which opens the window on a bare scene object
 * standing for the drop, then reads the labels or calls equip() or sell(). Results land in the
 * static characterSheet and SceneSystem, so later calls within a test build on earlier ones. The
 * drop itself counts as gone only after another step.
 */
#include "game/loot/loot_window.h"

#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "loot_fixture.h"

namespace game::testing {
namespace {

class LootWindowTest : public LootFixture {
  protected:
    // A drop lying in the scene, shown in the opened window with `item` for `slot`.
    engine::Object& show(std::shared_ptr<lootStats> item, int32_t slot) {
        // A plain object without a lootDrop is enough, since the window receives the item and slot
        // as arguments.
        engine::Object& drop = runtime.scene().createObject("drop");
        window->object().setActive(true);
        window->displayInfo(std::move(item), slot, drop);
        return drop;
    }

    std::shared_ptr<lootStats> foundPrimary() {
        auto item = std::make_shared<lootStats>();
        item->lootName = "Emberline Rifle";
        item->itemImage = "weapon_primary_1";
        item->rarity = 6;
        weapon& gun = *item->loadout[0];
        gun.Damage = 104;
        gun.ROF = 78;
        // Shown with one decimal, 1.25 is an exact tie and the expected text is 1.2, rounded to
        // the even digit.
        gun.reloadSpeed = 1.25f;
        gun.magazineSize = 33;
        gun.muzzleFlashIndex = 4;
        gun.elementIndex = 1;
        gun.explosion = true;
        return item;
    }
};

TEST_F(LootWindowTest, AFoundModuleIsShownBesideTheEmptySlotItWouldFill) {
    auto item = module("Low Spec Vitality Module ver3.7", 16);
    item->speed = 2;
    item->rarity = 2;
    show(item, 6);
    EXPECT_EQ(window->foundItemName->text(), "Low Spec Vitality Module ver3.7");
    // Only stats above zero get a line, and each line ends in a newline.
    EXPECT_EQ(window->foundItemDescription->text(), "Max Health +16\nMove Speed +2\n");
    EXPECT_EQ(window->foundItemImage->sprite, "module_vitality_0");
    EXPECT_EQ(window->foundItemBGRarity->color, data.rarityColours[2]);
    EXPECT_EQ(window->equippedItemName->text(), "Empty Module");
    EXPECT_EQ(window->equippedItemDescription->text(), "Slot empty");
    EXPECT_EQ(window->equippedItemImage->sprite, data.emptySlotIcon);
    EXPECT_EQ(window->equippedItemBGRarity->color, data.rarityColours[0]);

    // Shown while the window is still open, so the earlier item's text must be fully replaced.
    show(module("Obsolete Resistance Module ver1.0", 0), 7);
    EXPECT_EQ(window->foundItemDescription->text(), "") << "a module of zeros lists nothing";
}

TEST_F(LootWindowTest, AFoundWeaponIsComparedWithTheFactoryWeaponsLinesAndDefaultIcon) {
    show(foundPrimary(), 9);
    EXPECT_EQ(window->foundItemDescription->text(),
              "Damage: 104\nRate of Fire: 78\nRecharge Speed: 1.2\nMagazine Size: 33\n"
              "Element Type: Red");
    EXPECT_EQ(window->equippedItemName->text(), "Primary Factory");
    EXPECT_EQ(window->equippedItemImage->sprite, data.defaultPrimaryIcon);
    EXPECT_EQ(window->equippedItemDescription->text(),
              "Damage: 108\nRate of Fire: 80\nRecharge Speed: 3.0\nMagazine Size: 24\n"
              "Element Type: Blue");
    // An empty item will do, as only the equipped side is checked. The factory secondary deals 108
    // * 300 / 100 = 324.
    show(std::make_shared<lootStats>(), 10);
    EXPECT_EQ(window->equippedItemImage->sprite, data.defaultSecondaryIcon);
    EXPECT_EQ(window->equippedItemDescription->text(),
              "Damage: 324\nRate of Fire: 40\nRecharge Speed: 2.5\nMagazine Size: 6\n"
              "Element Type: Cyan");
}

TEST_F(LootWindowTest, EquipSellAndEquipAgainLeaveTheSheetWithTheLastEquippedModule) {
    // Below the maximum, so a recalculation that refilled health would be noticed.
    characterSheet::currentHealth = 600;
    engine::Ref<engine::Object> first = &show(module("a", 50), 6);
    window->equip();
    EXPECT_EQ(characterSheet::maxHealth, 753 + 50) << "the module counts at once";
    EXPECT_EQ(characterSheet::currentHealth, 600) << "health is kept";
    EXPECT_FALSE(window->object().activeSelf());
    step();
    EXPECT_FALSE(first);

    // A fifth of 27 in whole numbers is 5, the amount of money expected after the sale.
    SceneSystem::levelMoneyReward = 27;
    show(module("b", 90), 6);
    window->sell();
    EXPECT_EQ(SceneSystem::money, 5);
    EXPECT_EQ(characterSheet::maxHealth, 803) << "a sold item changes nothing";
    step();

    auto third = module("c", 20, 3);
    show(third, 6);
    // The equipped side now shows module a from the first equip, which proves that the sold module
    // b never reached the slot.
    EXPECT_EQ(window->equippedItemDescription->text(), "Max Health +50\n");
    window->equip();
    EXPECT_EQ(characterSheet::equipments[6], third);
    // 753 + 20, not 803 + 20: the bonus of the replaced module is gone.
    EXPECT_EQ(characterSheet::maxHealth, 773) << "it replaces the module of its slot";
    EXPECT_EQ(characterSheet::armor, 48 + 3);
    // Recalculating must not add the module a second time.
    characterSheet::calculateStats(false);
    EXPECT_EQ(characterSheet::maxHealth, 773) << "and stays for the next level";
}

TEST_F(LootWindowTest, AnEquippedWeaponFiresAtOnceInItsKindWithItsElementAndCarriedPerk) {
    auto found = foundPrimary();
    show(found, 9);
    window->equip();
    // A pointer comparison: the sheet uses the found weapon itself, so its element and perk come
    // along with it.
    ASSERT_EQ(characterSheet::loadout[0], found->loadout[0]);
    EXPECT_EQ(characterSheet::loadout[0]->elementIndex, 1);
    EXPECT_TRUE(characterSheet::loadout[0]->explosion);
    EXPECT_EQ(characterSheet::loadout[1]->damageModifier, 300) << "the secondary stays";
    // The player's own weapon slot is checked only after a frame has run.
    step();
    EXPECT_EQ(props->Weapon[0], found->loadout[0]) << "the player fires the new weapon";
}

TEST_F(LootWindowTest, SellingPaysAFifthOfTheLevelRewardAtLeastOneAndOnlyOncePerDrop) {
    struct Case {
        int32_t reward, paid;
    };
    // Whole-number fifths: 21 gives 4 and 27 gives 5, while 0 is raised to the minimum of 1. The
    // last reward is near the int32_t limit of 2147483647, so multiplying before dividing would
    // overflow.
    for (const Case c : {Case{0, 1}, Case{21, 4}, Case{27, 5}, Case{2000000000, 400000000}}) {
        SceneSystem::money = 0;
        SceneSystem::levelMoneyReward = c.reward;
        engine::Ref<engine::Object> drop = &show(module("m", 10), 6);
        window->sell();
        // The first sale has used up the drop, so a second sell must pay nothing and a late equip
        // must leave maximum health at 753.
        window->sell();
        window->equip();
        EXPECT_EQ(SceneSystem::money, c.paid) << "reward " << c.reward;
        EXPECT_EQ(characterSheet::maxHealth, 753) << "nothing equipped after the sale";
        step();
        EXPECT_FALSE(drop);
    }
}

}  // namespace
}  // namespace game::testing
