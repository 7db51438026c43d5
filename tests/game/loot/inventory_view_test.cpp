/*
 * Opens the inventory screen for the fixture's player and compares its cards and perk entries with
 * the character sheet. The sheet is static state, so each test changes it first and then calls
 * open(), which builds the screen and runs one frame. Cards are read back through the fixture's
 * loot window, perk entries through the screen's own children. One test also changes the sheet
 * while the screen is open, to show that the cards follow it.
 */
#include "game/loot/inventory_view.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/content/perk_assets.h"
#include "game/loot/inventory_upgrade_list.h"
#include "loot_fixture.h"

namespace game::testing {
namespace {

class InventoryViewTest : public LootFixture {
  protected:
    // Builds two perk assets that react to different flags. Their order in perks.perks is the
    // order in which the perk test indexes the entries: 0 is explosive, 1 is swift.
    InventoryViewTest() {
        auto explosive = std::make_shared<upgradeSet>();
        explosive->sprite = "perk_primary";
        explosive->explosion = true;
        auto swift = std::make_shared<upgradeSet>();
        swift->sprite = "perk_buff";
        swift->speedBuff = true;
        // A second flag on the same asset, so that either the speed perk or an explosion on the
        // secondary weapon makes this entry show.
        swift->explosion1 = true;
        perks.perks = {asset("explosive", explosive), asset("swift", swift)};
    }

    static std::shared_ptr<const UpgradeData> asset(const char* name,
                                                    std::shared_ptr<const upgradeSet> set) {
        auto made = std::make_shared<UpgradeData>();
        made->name = name;
        made->data = std::move(set);
        return made;
    }

    // A fresh screen opened as the pause screen does, after one frame.
    engine::Object& open() {
        // The window is handed in because text() and icon() reach the cards through it.
        engine::Object& screen = buildInventoryScreen(runtime.scene(), *window, data, perks);
        screen.setActive(true);
        step();
        return screen;
    }

    // Searches inactive children too and returns the first label with that object name. A missing
    // label gives a readable string, so the comparison fails with a message instead of a null
    // access.
    static std::string ui(const engine::Object& screen, const char* label) {
        for (auto* shown : screen.getComponentsInChildren<engine::ui::Text>(true)) {
            if (shown->object().name() == label) return shown->text();
        }
        return "(no label " + std::string(label) + ")";
    }

    std::string text(int32_t slot) const {
        return window->inventoryItemDescription[static_cast<size_t>(slot)]->text();
    }
    std::string icon(int32_t slot) const {
        return window->inventoryItemImage[static_cast<size_t>(slot)]->sprite;
    }

    perkAssets perks;
};

TEST_F(InventoryViewTest, CardsShowTheFiveSlotsEmptyModulesAndFactoryWeaponsIncluded) {
    // With a maximum health of 0, only the dotArmor set below is listed, because stats of zero get
    // no line.
    auto stable = module("Obsolete Stability Module ver2.2", 0);
    stable->dotArmor = 5;
    stable->itemImage = "module_stability_1";
    characterSheet::equipments[8] = stable;
    characterSheet::calculateStats(false);
    open();
    EXPECT_EQ(icon(6), data.emptySlotIcon);
    EXPECT_EQ(text(6), "Slot empty");
    EXPECT_EQ(window->inventoryItemNames[6]->text(), "Empty Module");
    EXPECT_EQ(text(8), "Burn Resistance +5\n");
    EXPECT_EQ(icon(8), "module_stability_1");
    EXPECT_EQ(icon(9), data.defaultPrimaryIcon);
    EXPECT_EQ(text(9),
              "Damage: 108\nRate of Fire: 80\nRecharge Speed: 3.0\nMagazine Size: 24\n"
              "Element Type: Blue");
    EXPECT_EQ(icon(10), data.defaultSecondaryIcon);
    EXPECT_EQ(window->inventoryItemNames[10]->text(), "Secondary Factory");

    // A weapon equipped while the screen is open shows in the next frame.
    auto rifle = std::make_shared<lootStats>();
    rifle->lootName = "Verdant Repeater";
    rifle->itemImage = "weapon_primary_5";
    rifle->rarity = 6;
    rifle->loadout[0]->muzzleFlashIndex = 5;
    rifle->loadout[0]->Damage = 99;
    // The item is put into the slot without a calculateStats call, so the card has to pick it up
    // from the sheet by itself. Stats left unset on the rifle print as zeros.
    characterSheet::equipments[9] = rifle;
    step();
    EXPECT_EQ(icon(9), "weapon_primary_5");
    EXPECT_EQ(window->inventoryItemNames[9]->text(), "Verdant Repeater");
    EXPECT_EQ(window->inventoryItemRarityBG[9]->color, data.rarityColours[6]);
    EXPECT_EQ(text(9),
              "Damage: 99\nRate of Fire: 0\nRecharge Speed: 0.0\nMagazine Size: 0\n"
              "Element Type: Green");
}

TEST_F(InventoryViewTest, APerkEntryShowsOnlyWhileThePlayerOwnsAFlagOfItsKind) {
    struct Case {
        const char* owned;
        std::function<void()> grant;
        bool explosiveShown, swiftShown;
    };
    const Case cases[] = {
        {"nothing at the start of a run", [] {}, false, false},
        {"primary explosion", [] { characterSheet::loadout[0]->explosion = true; }, true, false},
        {"secondary explosion", [] { characterSheet::loadout[1]->explosion = true; }, false, true},
        {"the speed perk", [] { characterSheet::speedBuff = true; }, false, true},
    };
    for (const Case& c : cases) {
        // Clears the flag granted by the row before. Without it the primary explosion of the
        // second row would still show the explosive entry in the third.
        characterSheet::calculateStats(true);
        c.grant();
        engine::Object& screen = open();
        const auto entries = screen.getComponentsInChildren<inventoryUpgradeList>(true);
        // Both entries exist in every row. One whose flag is not owned is only inactive, so the
        // indexes below hold.
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(entries[0]->object().activeSelf(), c.explosiveShown) << c.owned;
        EXPECT_EQ(entries[1]->object().activeSelf(), c.swiftShown) << c.owned;
        EXPECT_EQ(entries[1]->img->sprite, "perk_buff");
        // The text belongs to the asset, not to the flag that revealed it: the secondary explosion
        // row expects the same speed description as the speed row.
        if (c.swiftShown) {
            entries[1]->object().getComponent<engine::ui::Toggle>()->setIsOn(true);
            EXPECT_EQ(ui(screen, "PerkDescription"), "Movement speed increased") << c.owned;
        }
        // Removes this screen before the next row opens its own.
        runtime.scene().destroy(screen);
        step();
    }
}

}  // namespace
}  // namespace game::testing
