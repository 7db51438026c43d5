#pragma once

#include "game/content/combat_camera.h"
#include "game/content/enemy_templates.h"
#include "game/content/level_world.h"
#include "game/content/loot_data.h"

namespace game {

// The shipped designer data the level scene is made of, read once for the process: the impact
// every bullet and blow places (it applies its owner's weapon), the thrown bomb (which bursts
// into a wider impact), the drops and loot screens' data, the enemy templates with the impact,
// the bomb and the drops they leave, the level's world (map blocks and map data) whose enemy
// names they resolve, and the level's camera with its way-finding guide.
class levelContent {
  public:
    levelContent();
    levelContent(const levelContent&) = delete;
    levelContent& operator=(const levelContent&) = delete;

    // Loaded on first use. Throws ContentError naming the file and the field when the data is
    // malformed; a later call tries again.
    static const levelContent& shipped();

    const std::shared_ptr<const engine::Template>& impact() const { return pieces_.blowImpact; }
    const enemyAttackPieces& attackPieces() const { return pieces_; }
    const lootData& loot() const { return loot_; }
    const enemyDrops& drops() const { return drops_; }
    const enemyTemplates& enemies() const { return enemies_; }
    const levelWorld& world() const { return world_; }
    const combatCamera& camera() const { return camera_; }

  private:
    enemyAttackPieces pieces_;
    lootData loot_;
    enemyDrops drops_;
    enemyTemplates enemies_;
    levelWorld world_;
    combatCamera camera_;
};

}  // namespace game
