#pragma once

#include <filesystem>
#include <memory>

namespace engine {
class Template;
}

namespace game {

// What a killed enemy may leave behind (health decides when); an empty entry drops nothing.
// load() makes the pickups of assets/enemies/drops.json: the five 5-second powerups (each giving
// its own buff) and the health pack, each a glowing box with a trigger sphere around it that the
// player walks into. The equipment and protocol drops come from the loot.
struct enemyDrops {
    std::shared_ptr<const engine::Template> lootDrop;
    std::shared_ptr<const engine::Template> protocolDrop;
    std::shared_ptr<const engine::Template> powerupSpeed;
    std::shared_ptr<const engine::Template> powerupROF;
    std::shared_ptr<const engine::Template> powerupDMG;
    std::shared_ptr<const engine::Template> powerupArmor;
    std::shared_ptr<const engine::Template> powerupDOTArmor;
    std::shared_ptr<const engine::Template> healthPack;

    // Throws ContentError naming the file and the field when a value is missing or malformed.
    static enemyDrops load(const std::filesystem::path& file);
    static std::filesystem::path defaultFile();
};

}  // namespace game
