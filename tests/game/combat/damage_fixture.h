#pragma once

#include "../enemies/enemy_fixture.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/template.h"
#include "game/combat/health.h"
#include "game/combat/impact_collider.h"

namespace game::testing {

// The numbers of a test enemy, after scaling.
struct Stats {
    int32_t health = 1000;
    int32_t armor = 0;
    int32_t DOTArmor = 0;
    int32_t statusResistance = 0;
    int32_t element = 0;
};

// The shipped player on a walkable floor, and enemies with health whose numbers the test sets.
class DamageFixture : public EnemyFixture {
  protected:
    // The player starts wounded: health carried over from the previous level.
    static constexpr int32_t kWound = 100;

    DamageFixture() {
        characterSheet::currentHealth = characterSheet::maxHealth - kWound;
        makeLevel();
        makePlayer();
        step(2);
    }

    // An enemy standing still at `position` with exactly `stats` (after scaling); `designer`
    // adds more parts.
    engine::Object& makeTarget(engine::Vec3 position, Stats stats = {},
                               const Designer& designer = {}) {
        engine::Object& enemy = makeEnemy(position, [&](engine::Object& root) {
            // Standing still, but alive.
            auto& pathing = *root.getComponent<enemyPathing>();
            pathing.setEnabled(false);
            pathing.isAlive = true;
            root.addComponent<health>();
            if (designer) designer(root);
        });
        auto& record = *enemy.getComponent<enemyProperties>();
        record.elementalIndex = stats.element;
        record.health = stats.health;
        record.armor = record.savedArmor = stats.armor;
        record.DOTArmor = record.savedDOTArmor = stats.DOTArmor;
        record.statusResistance = stats.statusResistance;
        enemy.getComponent<health>()->maxHealth = stats.health;
        return enemy;
    }

    static int32_t healthOf(const engine::Object& combatant) {
        return combatant.getComponent<properties>()->health;
    }

    engine::Object& player() const { return *gameManager::playerReference; }

    const engine::Template impactTemplate{
        "impact", [](engine::Object& root) {
            root.addComponent<engine::SphereCollider>().isTrigger = true;
            root.addComponent<impactCollider>();
        }};
};

}  // namespace game::testing
