#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/content/enemy_drops.h"

namespace engine {
class Template;
}

namespace game {

// What the enemies' attacks copy: the impact a melee blow places at the player and a gunner's
// bullet where it lands, and the object a lobber throws (a rigid body whose behaviour derives
// from throwableArming). They belong to the impacts, not to the enemies, so whoever builds the
// level hands them in.
struct enemyAttackPieces {
    std::shared_ptr<const engine::Template> blowImpact;
    std::shared_ptr<const engine::Template> throwable;
};

// The enemy templates of assets/enemies/enemies.json: every kind in every element, named
// "<kind>_<element>" ("brawler_blue", "gunner_red", "lobber_purple"), each a capsule body with a
// kinematic rigid body, a navigation agent, the enemy animator, its record with its drops,
// pathing and attack, and a model that falls as a ragdoll when it dies.
class enemyTemplates {
  public:
    // Throws ContentError naming the file and the field when a value is missing or malformed,
    // and std::invalid_argument when a kind's attack needs a piece that was not handed in.
    enemyTemplates(const std::filesystem::path& file, const enemyAttackPieces& pieces,
                   const enemyDrops& drops = {});

    static std::filesystem::path defaultFile();

    // The template of that name, or nullptr when there is none.
    std::shared_ptr<const engine::Template> find(std::string_view name) const;
    // find() in the form the map data reads enemy names with.
    std::function<std::shared_ptr<const engine::Template>(std::string_view)> lookup() const;
    std::vector<std::string> names() const;

  private:
    std::map<std::string, std::shared_ptr<const engine::Template>, std::less<>> templates_;
};

}  // namespace game
