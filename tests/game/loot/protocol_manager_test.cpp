/*
 * Drives the protocol screen through clicks and direct calls on its manager, then checks what the
 * widgets show, what the character sheet holds and which server functions were called. A test puts
 * items into the static inventory and raises the update signal, and the manager sorts them into a
 * collection and an equipped list. Clicks then lead to requests that a scripted backend records
 * and answers. Inventory, saves and sheet are static state shared between tests, so the fixture
 * resets them before and after each one.
 */
#include "game/loot/protocol_manager.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/scene/runtime.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_driver.h"
#include "game/content/loot_data.h"
#include "game/content/menu_widgets.h"
#include "game/content/protocol_screen.h"
#include "game/core/character_sheet.h"
#include "game/loot/protocol_button.h"
#include "game/loot/protocol_sprites.h"
#include "game/online/inventory_item_stats.h"
#include "game/online/online_services.h"
#include "game/online/play_fab_inventory.h"
#include "game/online/play_fab_saves.h"
#include "tests/game/online/fake_backend.h"

namespace game::testing {
namespace {

using nlohmann::json;

// Takes the equipped state before the level, whereas the constructor wants the level first. The
// state is -1 for a new protocol, 0 for one already seen in the collection, and a positive slot
// number for an equipped one.
std::shared_ptr<inventoryItemStats> protocol(const char* id, int32_t equipped, int32_t level,
                                             int32_t maxHealth = 2, int32_t speed = 0) {
    auto made = std::make_shared<inventoryItemStats>("Longetivity Protocol", 3, level, equipped,
                                                     maxHealth, 0, 0, 0, 0, 0, speed, 0, 0);
    made->instanceID = id;
    return made;
}

// The shipped protocol screen in a menu canvas, signed in against a scripted backend.
class ProtocolManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Cleared before the sign-in and the building of the screen, so that neither starts from
        // what an earlier test left in the statics.
        characterSheet::reset();
        PlayFabSaves::reset();
        PlayFabInventory::reset();
        protocolSprites::reset();
        onlineServices().backend = &net.backend;
        ASSERT_TRUE(net.signIn());
        engine::Object& screen = menuWidgets::canvas(runtime.scene(), "MainMenu");
        // Has to exist before the screen is built, which takes it by reference: the manager
        // switches it on when the player lacks scrap for an upgrade.
        store = &menuWidgets::toggle(screen, "StoreToggle", "Store", {0, 0}, {100, 50}, {});
        engine::Object& panels = menuWidgets::canvas(runtime.scene(), "MenuPanels", 20);
        buildProtocolScreen(screen, panels, lootData::load(lootData::defaultFile()), *store);
        manager = runtime.scene().findFirst<protocolManager>();
        ui.setToggle("MainMenu/ProtocolsToggle", true);
        runtime.step(0.1);
    }
    void TearDown() override {
        // The services outlive this fixture, while the backend they point to is a member of it.
        onlineServices().backend = nullptr;
        PlayFabSaves::reset();
        PlayFabInventory::reset();
        characterSheet::reset();
        protocolSprites::reset();
    }

    // A profile refresh with this inventory, as the account controller's would end.
    void refresh(std::vector<std::shared_ptr<inventoryItemStats>> items) {
        // The items must be in place before the signal, since its listeners read the static
        // inventory as they run.
        PlayFabInventory::item = std::move(items);
        PlayFabSaves::updateLoop.raise();
    }

    std::vector<json> sent(const std::string& function) {
        // EXPECT rather than ASSERT, because ASSERT needs a function that returns void. The result
        // covers the whole test so far, so a later call also counts the requests an earlier call
        // returned.
        EXPECT_TRUE(net.settle());
        std::vector<json> params;
        for (const auto& r : net.fake.requestsTo("POST /v1/functions/" + function))
            params.push_back(json::parse(r.body)["params"]);
        return params;
    }

    protocolButton& collectionButton(size_t k) const {
        return *manager->collectionButtons.at(k)->getComponent<protocolButton>();
    }

    BackendFixture net;
    engine::Runtime runtime;
    engine::ui::UiDriver ui{runtime};
    engine::ui::Toggle* store = nullptr;
    protocolManager* manager = nullptr;
};

TEST_F(ProtocolManagerTest, ARefreshSplitsTheInventoryAndFillsTheSheetsProtocolSlots) {
    EXPECT_TRUE(ui.visible("MenuPanels/ProtocolManager/ProtocolPanel/Loading"));
    refresh({protocol("A", -1, 1), protocol("B", 0, 2), protocol("C", 2, 6), protocol("D", 5, 10)});
    EXPECT_TRUE(ui.visible("MenuPanels/ProtocolManager/ProtocolPanel/Loading"))
        << "the cover stays through the first refresh";
    // Passes a copy of the vector that shares the same items, so the second refresh differs from
    // the first in nothing but its turn.
    refresh(PlayFabInventory::item);
    EXPECT_FALSE(ui.visible("MenuPanels/ProtocolManager/ProtocolPanel/Loading"));

    const auto& items = PlayFabInventory::item;
    // Collection and equipped items are numbered separately, each from 0 in inventory order.
    EXPECT_EQ(items[0]->SlotIdentifier, "inventory0");
    EXPECT_EQ(items[1]->SlotIdentifier, "inventory1");
    EXPECT_EQ(items[2]->SlotIdentifier, "equip0");
    EXPECT_EQ(items[3]->SlotIdentifier, "equip1");
    ASSERT_EQ(manager->equippedItems.size(), 6u);
    // The sheet is filled from the front in that order, not by slot number: C sits in slot 2 and D
    // in slot 5, yet they land at 0 and 1. The remaining four places hold zero stats.
    EXPECT_EQ(characterSheet::equipments[0]->maxHealth, 41) << "C at level 6";
    EXPECT_EQ(characterSheet::equipments[1]->maxHealth, 59) << "D at level 10";
    for (size_t j = 2; j < 6; ++j)
        EXPECT_EQ(characterSheet::equipments[j]->maxHealth, 0) << j;
    EXPECT_EQ(characterSheet::maxHealth, 753 + 41 + 59);
    EXPECT_NE(manager->statValue->text().find("\n853\n"), std::string::npos)
        << manager->statValue->text();

    EXPECT_TRUE(
        ui.visible("MenuPanels/ProtocolManager/ProtocolPanel/CollectionArea/Collection/Item1"));
    EXPECT_FALSE(
        ui.visible("MenuPanels/ProtocolManager/ProtocolPanel/CollectionArea/Collection/Item2"));
    // A has state -1 and wears the badge; B has state 0 and does not.
    EXPECT_TRUE(collectionButton(0).Badge->activeSelf()) << "new";
    EXPECT_FALSE(collectionButton(1).Badge->activeSelf());
    EXPECT_EQ(ui.text("MenuPanels/ProtocolManager/ProtocolPanel/CollectionArea/Collection/Item1"),
              "2");
    EXPECT_EQ(collectionButton(1).icon->sprite, "protocol_3");
    // Here the slot number does count: D is in slot 5 and the label shows its level, 10.
    EXPECT_EQ(ui.text("MenuPanels/ProtocolManager/ProtocolPanel/Equipped5"), "10");
    EXPECT_EQ(manager->equipWindowButtons[2]->sprite, "protocol_3");
}

TEST_F(ProtocolManagerTest, OpeningANewProtocolMarksItSeenAndShowsItsValuesAtItsLevel) {
    refresh({protocol("A", -1, 6), protocol("B", 1, 2)});
    ui.click("MenuPanels/ProtocolManager/ProtocolPanel/CollectionArea/Collection/Item0");
    EXPECT_TRUE(ui.visible("MenuPanels/ProtocolManager/ProtocolPanel/Popup/Equip"));
    EXPECT_EQ(ui.text("MenuPanels/ProtocolManager/ProtocolPanel/Popup/Description"),
              "Max Health +41\n");
    const auto equips = sent("equipItem");
    ASSERT_EQ(equips.size(), 1u);
    // Marking as seen is an equip call that moves A from state -1 to slot 0, naming A itself as
    // the one to unequip.
    EXPECT_EQ(equips[0], (json{{"itemID", "A"}, {"unequipID", "A"}, {"itemSlot", 0}}));

    ui.click("MenuPanels/ProtocolManager/ProtocolPanel/Popup/Close");
    ui.click("MenuPanels/ProtocolManager/ProtocolPanel/Equipped1");
    EXPECT_FALSE(ui.visible("MenuPanels/ProtocolManager/ProtocolPanel/Popup/Sell"))
        << "an equipped protocol offers no equip or sale";
    // Still the one request from A; opening the equipped B has added none.
    EXPECT_EQ(sent("equipItem").size(), 1u) << "only new protocols are marked";
}

TEST_F(ProtocolManagerTest, EquippingNamesTheProtocolThatHoldsTheSlotAndChangesNothingLocally) {
    refresh({protocol("A", 0, 1), protocol("B", 3, 1)});
    for (int32_t slot : {3, 4}) {
        // A is Item0 in the second round too, because the first equip left the local inventory
        // untouched.
        ui.click("MenuPanels/ProtocolManager/ProtocolPanel/CollectionArea/Collection/Item0");
        ui.click("MenuPanels/ProtocolManager/ProtocolPanel/Popup/Equip");
        ui.click("MenuPanels/ProtocolManager/ProtocolPanel/EquipWindow/Slot" +
                 std::to_string(slot));
        ASSERT_TRUE(net.settle());
    }
    const auto equips = sent("equipItem");
    ASSERT_EQ(equips.size(), 2u);
    EXPECT_EQ(equips[0], (json{{"itemID", "A"}, {"unequipID", "B"}, {"itemSlot", 3}}));
    // Nothing holds slot 4, so the name of the protocol to unequip is sent as an empty string.
    EXPECT_EQ(equips[1], (json{{"itemID", "A"}, {"unequipID", ""}, {"itemSlot", 4}}));
    EXPECT_EQ(PlayFabInventory::item[0]->isEquipped, 0) << "the backend's answer comes by refresh";
    EXPECT_FALSE(ui.visible("MenuPanels/ProtocolManager/ProtocolPanel/Popup"));
}

TEST_F(ProtocolManagerTest, TwoQuickSalesSendOneAndARefusalIsShownWithTheListLeftAsItWas) {
    net.fake.fail("POST /v1/functions/sellItem", 404, "item_not_found",
                  "No item A in your inventory");
    refresh({protocol("A", 0, 1)});
    // No frame runs between the two sales, so the second one meets a manager that still waits for
    // the first answer and sends nothing.
    for (int i = 0; i < 2; ++i) {
        manager->displayInfo(0, true);
        manager->sellItem();
    }
    const auto sales = sent("sellItem");
    ASSERT_EQ(sales.size(), 1u);
    EXPECT_EQ(sales[0], (json{{"itemID", "A"}, {"itemPrice", 2}}));
    // A refusal ends the wait as well, otherwise no further sale could be made.
    EXPECT_FALSE(manager->waiting());
    EXPECT_EQ(manager->messageText->text(), "No item A in your inventory");
    ASSERT_EQ(PlayFabInventory::item.size(), 1u);
    EXPECT_TRUE(
        ui.visible("MenuPanels/ProtocolManager/ProtocolPanel/CollectionArea/Collection/Item0"));

    // Sold on the backend: the next refresh drops it and its slot empties.
    refresh({});
    EXPECT_FALSE(
        ui.visible("MenuPanels/ProtocolManager/ProtocolPanel/CollectionArea/Collection/Item0"));
}

TEST_F(ProtocolManagerTest, AnUpgradeCostsThreeScrapPerLevelAndTooLittleScrapOpensTheStore) {
    refresh({protocol("A", 0, 6)});
    // One short of the price, which is 3 times the current level: 3 * 6 = 18. Counting from the
    // target level would give 21.
    PlayFabSaves::scrap = 17;
    ui.click("MenuPanels/ProtocolManager/ProtocolPanel/CollectionArea/Collection/Item0");
    ui.click("MenuPanels/ProtocolManager/ProtocolPanel/Popup/Upgrade");
    EXPECT_EQ(ui.text("MenuPanels/ProtocolManager/ProtocolPanel/UpgradeConfirm/Level"), "LEVEL 7");
    EXPECT_EQ(ui.text("MenuPanels/ProtocolManager/ProtocolPanel/UpgradeConfirm/Price"),
              "Upgrade item for 18 scraps");
    EXPECT_EQ(ui.text("MenuPanels/ProtocolManager/ProtocolPanel/UpgradeConfirm/Name"),
              "Upgrade Longetivity Protocol to");
    ui.click("MenuPanels/ProtocolManager/ProtocolPanel/UpgradeConfirm/Confirm");
    EXPECT_TRUE(store->isOn());
    EXPECT_TRUE(sent("upgradeItem").empty());
    EXPECT_EQ(PlayFabInventory::item[0]->level, 6);

    // Scrap equal to the price is enough. It is set without a refresh, so the manager has to read
    // the balance at the time of the upgrade. The request names the level to reach, 7, not the
    // present one.
    PlayFabSaves::scrap = 18;
    manager->displayInfo(0, true);
    manager->upgrade();
    const auto upgrades = sent("upgradeItem");
    ASSERT_EQ(upgrades.size(), 1u);
    EXPECT_EQ(upgrades[0], (json{{"itemID", "A"}, {"itemLevel", 7}, {"itemPrice", 18}}));
}

}  // namespace
}  // namespace game::testing
