// Protocols kept by the real backend, embedded and started as its own process: one found in a
// run and one granted, listed in the menu, equipped, upgraded and sold through the protocol
// screen, and the next run's stat sheet carrying the equipped one.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/physics/sphere_collider.h"
#include "engine/scene/scene.h"
#include "engine/scene/template.h"
#include "game/content/level_content.h"
#include "game/loot/protocol_drop.h"
#include "game/loot/protocol_values.h"
#include "game/online/inventory_item_stats.h"
#include "tests/game/content/game_session_fixture.h"
#include "tests/support/server_process.h"

namespace game {
namespace {

// The separately started backend when the parameter asks for it; built before the game.
struct backendChoice {
    explicit backendChoice(bool separate) {
        if (!separate) return;
        database = testing::tempFile("remote.sqlite3");
        process = std::make_unique<support::ServerProcess>(support::sqlite_url(database));
        url = process->url();
    }
    std::filesystem::path database;
    std::unique_ptr<support::ServerProcess> process;
    std::string url;
};

class ProtocolPlayTest : private backendChoice,
                         public testing::GameSessionTest,
                         public ::testing::WithParamInterface<bool> {
  protected:
    ProtocolPlayTest()
        : backendChoice(GetParam()),
          GameSessionTest(1.0 / 30.0, std::chrono::milliseconds(3), url, database) {}

    static std::string panel(const std::string& widget) {
        return "MenuPanels/ProtocolManager/ProtocolPanel/" + widget;
    }
    static const inventoryItemStats* item(const std::string& name) {
        for (const auto& held : PlayFabInventory::item)
            if (held->itemName == name) return held.get();
        return nullptr;
    }

    // In a level: a protocol drop beside the player, touched and kept.
    void findAProtocolInARun() {
        click("MainMenu/Levels/Card0/Play");
        ASSERT_EQ(runtime.scene().buildIndex(), SceneSystem::levelIndex);
        frame();
        engine::Object& player = *gameManager::playerReference;
        const engine::Vec3 at = player.transform().position() + engine::Vec3{3.0f, 0.5f, 0.0f};
        auto& drop = *runtime.scene()
                          .instantiate(*levelContent::shipped().drops().protocolDrop, at)
                          .getComponent<protocolDrop>();
        *drop.loot =
            inventoryItemStats("Lite Longetivity Protocol", 4, 2, -1, 2, 0, 0, 0, 0, 0, 1, 0, 0);
        ASSERT_TRUE(playUntil([&] { return drop.col->enabled(); }));
        frame();
        player.transform().setPosition(drop.transform().position() + engine::Vec3{0, 0.7f, 0});
        ASSERT_TRUE(playUntil([this] { return ui.visible("ProtocolWindow/Window/Ok"); }));
        click("ProtocolWindow/Window/Ok");
        SceneSystem::backToMain();
        frame();
        ASSERT_EQ(runtime.scene().buildIndex(), 1);
    }
};

TEST_P(ProtocolPlayTest, AFoundProtocolIsEquippedUpgradedAndCarriedIntoTheNextRun) {
    startAndSignIn();
    // Far enough for protocols of levels 2 and 3, and the scrap for one upgrade from level 2.
    seedProfile({{"SC", 6}}, {{"HighestDifficulty", 2}});
    findAProtocolInARun();
    PlayFabSaves::grantItem("Offensive Protocol", 1, 3, -1, 0, 1, 0, 0, 0, 0, 0, 0, 0);
    ui.setToggle("MainMenu/ProtocolsToggle", true);
    ASSERT_TRUE(playUntil([this] {
        return PlayFabInventory::item.size() == 2 &&
               ui.visible(panel("CollectionArea/Collection/Item1"));
    })) << "both are listed after a refresh";

    // The found one (granted first) is new; opening it marks it seen, then it goes to slot 1.
    ASSERT_EQ(PlayFabInventory::item[0]->itemName, "Lite Longetivity Protocol");
    click(panel("CollectionArea/Collection/Item0"));
    click(panel("Popup/Equip"));
    click(panel("EquipWindow/Slot1"));
    ASSERT_TRUE(playUntil([] {
        const auto* found = item("Lite Longetivity Protocol");
        return found && found->isEquipped == 1;
    }));
    // The screen rebuilds the sheet's protocol slots at the refresh that follows.
    ASSERT_TRUE(playUntil([] {
        return characterSheet::equipments[0]->maxHealth == protocolValues::maxHealth(2, 2);
    }));
    EXPECT_EQ(characterSheet::speed, 1);
    EXPECT_TRUE(ui.visible(panel("Equipped1")));

    ASSERT_TRUE(playUntil([] { return PlayFabSaves::scrap == 6; }));
    click(panel("Equipped1"));
    click(panel("Popup/Upgrade"));
    EXPECT_EQ(ui.text(panel("UpgradeConfirm/Price")), "Upgrade item for 6 scraps");
    click(panel("UpgradeConfirm/Confirm"));
    ASSERT_TRUE(playUntil(
        [] { return item("Lite Longetivity Protocol")->level == 3 && PlayFabSaves::scrap == 0; }));

    // The other one is sold: it leaves the list and pays its level + 1 in scrap.
    ASSERT_TRUE(playUntil([this] { return ui.visible(panel("CollectionArea/Collection/Item0")); }));
    click(panel("CollectionArea/Collection/Item0"));
    ASSERT_EQ(ui.text(panel("Popup/Name")), "Offensive Protocol");
    click(panel("Popup/Sell"));
    ASSERT_TRUE(playUntil([] { return PlayFabInventory::item.size() == 1; }));
    ASSERT_TRUE(playUntil([] { return PlayFabSaves::scrap == 4; }));
    EXPECT_FALSE(ui.visible(panel("CollectionArea/Collection/Item0")));

    click("MainMenu/Levels/Card0/Play");
    ASSERT_EQ(runtime.scene().buildIndex(), SceneSystem::levelIndex);
    const int32_t upgraded = protocolValues::maxHealth(2, 3);
    EXPECT_EQ(characterSheet::equipments[0]->maxHealth, upgraded);
    EXPECT_EQ(characterSheet::maxHealth, 753 + upgraded) << "the run starts with the protocol";
    EXPECT_EQ(characterSheet::currentHealth, 753 + upgraded);
    EXPECT_EQ(characterSheet::speed, 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, ProtocolPlayTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "separate" : "embedded";
                         });

}  // namespace
}  // namespace game
