// An equipment drop played headless from the main menu: a difficulty-6 level against the
// embedded backend, its first wave killed, the drop touched, its item equipped, the next level.

#include <gtest/gtest.h>

#include "engine/physics/sphere_collider.h"
#include "game/combat/health.h"
#include "game/combat/player_properties.h"
#include "game/combat/targeting.h"
#include "game/enemies/enemy_properties.h"
#include "game/loot/loot_drop.h"
#include "game/loot/loot_window.h"
#include "game/loot/protocol_drop.h"
#include "game/run/map_block.h"
#include "game/run/spawn_manager.h"
#include "tests/game/content/game_session_fixture.h"

namespace game {
namespace {

// Plays through a single item's life: an enemy drops it, the player touches and equips it, and the
// next level's character sheet must still carry it. The static helpers go through the current
// spawnManager, so they are usable only while a level scene is loaded.
class LootPlayTest : public testing::GameSessionTest {
  protected:
    LootPlayTest() : GameSessionTest(1.0 / 30.0, std::chrono::milliseconds(2)) {}

    static spawnManager& level() { return *spawnManager::SpawnManager; }
    static std::vector<engine::Ref<engine::Object>>& living() { return level().tar->allEnemies; }

    // Kills every enemy of the first wave as it comes; each leaves its equipment drop.
    void killTheFirstWave() {
        // Standing on the start block's trigger is what begins wave 1.
        engine::Object& player = *gameManager::playerReference;
        player.transform().setPosition(level().blocks[0]->trigger->transform().position());
        ASSERT_TRUE(playUntil([] { return level().currentWave == 1 && !living().empty(); }));
        // The wave arrives over several frames, so the kill is repeated at each poll. Both
        // conditions are needed: enemyCount covers enemies that are not yet in the living list.
        ASSERT_TRUE(playUntil([] {
            killLiving();
            return level().enemyCount == 0 && living().empty();
        }));
    }

    static void killLiving() {
        // Walks a copy because a death can take the enemy out of the living list during the loop.
        // The drop chance is raised before the damage, since the drop is decided when the enemy
        // dies.
        for (const auto copy = living(); const auto& enemy : copy) {
            enemy->getComponent<enemyProperties>()->dropChance = 100;
            enemy->getComponent<health>()->applyDamage(999999);
        }
    }
};

TEST_F(LootPlayTest, AKilledEnemyDropsAnItemThatTheNextLevelsSheetCarriesOnceEquipped) {
    startAndSignIn();
    // Starts at difficulty 6 directly, without pressing a level card.
    SceneSystem::startGame(6);
    frame();
    ASSERT_EQ(runtime.scene().buildIndex(), SceneSystem::levelIndex);
    ASSERT_EQ(gameManager::difficultyModifier, 6);
    killTheFirstWave();

    const auto drops = runtime.scene().findAll<lootDrop>();
    ASSERT_FALSE(drops.empty()) << "every kill at difficulty 6 with drop chance 100 drops";
    // A Ref tests false once its object is destroyed, which the check after equipping uses.
    engine::Ref<lootDrop> drop = drops.front();
    ASSERT_TRUE(playUntil([&] {
        // The wave's last enemy joins the living list only as it starts, a frame after spawning.
        killLiving();
        return drop->col->enabled();
    })) << "armed once the wave is gone";
    // One drop in play: others lying at the same spot would open their windows.
    for (lootDrop* other : runtime.scene().findAll<lootDrop>()) {
        if (other != drop.get()) runtime.scene().destroy(other->object());
    }
    for (protocolDrop* protocol : runtime.scene().findAll<protocolDrop>())
        runtime.scene().destroy(protocol->object());
    frame();
    EXPECT_FALSE(ui.visible("LootWindow"));

    // Slot and item are copied out now, because equipping destroys the drop and they are compared
    // long after that.
    const int32_t slot = drop->lootSlot;
    const std::shared_ptr<lootStats> item = drop->loot;
    engine::Object& player = *gameManager::playerReference;
    player.transform().setPosition(drop->transform().position() + engine::Vec3{0, 0.7f, 0});
    ASSERT_TRUE(playUntil([this] { return ui.visible("LootWindow/Window/Equip"); }));
    EXPECT_EQ(ui.text("LootWindow/Window/Found/Name"), item->lootName);
    EXPECT_FALSE(ui.visible("ControlFreak")) << "the drop holds the player";

    // What the sheet would hold without the pieces now in slots 6 and 7, taken before equipping
    // replaces them. For example, a maxHealth of 120 with 20 from slot 6 gives a base of 100, and
    // a found item with 35 must then lead to 135 in the next level.
    const int32_t baseHealth = characterSheet::maxHealth - characterSheet::equipments[6]->maxHealth;
    const int32_t baseArmor = characterSheet::armor - characterSheet::equipments[7]->armor;
    click("LootWindow/Window/Equip");
    EXPECT_FALSE(drop) << "equipping takes the drop";
    EXPECT_FALSE(ui.visible("LootWindow"));
    EXPECT_EQ(characterSheet::equipments[static_cast<size_t>(slot)], item);

    // Moves from difficulty 6 to 7 and builds a new player, so the checks below see what survives
    // the change of level.
    SceneSystem::nextLevel();
    frame();
    ASSERT_EQ(gameManager::difficultyModifier, 7);
    EXPECT_EQ(characterSheet::equipments[static_cast<size_t>(slot)], item);
    // The test takes whichever slot the drop came with, so only the matching branch runs. For a
    // slot that has no branch, the item check above is the whole test.
    if (slot == 6) {
        EXPECT_EQ(characterSheet::maxHealth, baseHealth + item->maxHealth);
    }
    if (slot == 7) {
        EXPECT_EQ(characterSheet::armor, baseArmor + item->armor);
    }
    if (slot >= 9) {
        // Weapon slots start at 9, so slot 9 is loadout index 0 and slot 10 is index 1.
        const size_t kind = static_cast<size_t>(slot - 9);
        EXPECT_EQ(characterSheet::loadout[kind], item->loadout[kind]);
        EXPECT_EQ(gameManager::playerReference->getComponent<playerProperties>()->Weapon[kind],
                  item->loadout[kind])
            << "the next level's player fires the found weapon";
    }
}

}  // namespace
}  // namespace game
