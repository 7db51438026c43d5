#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/physics/sphere_collider.h"
#include "engine/platform/random.h"
#include "engine/scene/template.h"
#include "game/content/loot_data.h"
#include "game/content/loot_drop_template.h"
#include "game/content/loot_screens.h"
#include "game/core/scene_system.h"
#include "game/loot/loot_drop.h"
#include "game/loot/loot_window.h"
#include "tests/game/combat/player_fixture.h"

namespace game::testing {

// The shipped player on a floor, the shipped loot window and the shipped equipment drop, with
// a seeded random source so rolls repeat.
class LootFixture : public PlayerFixture {
  protected:
    LootFixture() {
        SceneSystem::reset();
        runtime.random().reseed(16);
        makeFloor();
        makePlayer();
        window = &buildLootWindow(runtime.scene(), data);
        step();
    }
    ~LootFixture() override { SceneSystem::reset(); }

    lootDrop& makeDrop(engine::Vec3 at = {5.0f, 0.5f, 5.0f}) {
        return *runtime.scene().instantiate(*dropTemplate, at).getComponent<lootDrop>();
    }

    // An enemy in the player's list of living enemies.
    engine::Object& addLivingEnemy() {
        engine::Object& enemy = runtime.scene().createObject("enemy");
        aim->allEnemies.emplace_back(&enemy);
        return enemy;
    }

    // A module item for `slot` with the given main stat and no secondary stats.
    static std::shared_ptr<lootStats> module(const char* name, int32_t maxHealth,
                                             int32_t armor = 0) {
        auto item = std::make_shared<lootStats>();
        item->lootName = name;
        item->itemImage = "module_vitality_0";
        item->maxHealth = maxHealth;
        item->armor = armor;
        return item;
    }

    lootData data = lootData::load(lootData::defaultFile());
    std::shared_ptr<const engine::Template> dropTemplate = equipmentDropTemplate(data);
    LootWindow* window = nullptr;
};

}  // namespace game::testing
