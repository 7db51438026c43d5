/*
 * Makes the templates for the pickups an enemy can drop, from one data file. load() reads the
 * shared radius and size once, then builds each pickup with pickup(), varying the name, the colour
 * and a small function that sets the powerup's fields. lootDrop and protocolDrop are not touched
 * here, so they stay null until the caller fills them in.
 */
#include "game/content/enemy_drops.h"

#include <string>

#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/template.h"
#include "game/combat/powerup.h"
#include "game/content/content_file.h"

namespace game {
namespace {

// The look and the reach shared by every pickup.
struct pickupShape {
    float radius = 0;
    float size = 0;
};

engine::Vec4 colourOf(const ContentNode& node) {
    const ContentNode c = node.object("colour");
    return {c.number("r", 0.0f, 1.0f), c.number("g", 0.0f, 1.0f), c.number("b", 0.0f, 1.0f),
            c.number("a", 0.0f, 1.0f)};
}

// A pickup named `name`; `gives` sets what the powerup behaviour hands the player.
std::shared_ptr<const engine::Template> pickup(const std::string& name, pickupShape shape,
                                               engine::Vec4 colour,
                                               void (*gives)(powerup&, int32_t), int32_t amount) {
    // Everything is captured by value because the recipe can run after load() has returned. gives
    // is a plain function pointer, so the functions passed in may capture nothing; what they need
    // comes through amount.
    return std::make_shared<const engine::Template>(name, [=](engine::Object& root) {
        auto& reach = root.addComponent<engine::SphereCollider>();
        reach.isTrigger = true;
        reach.radius = shape.radius;
        auto& look = root.addComponent<engine::MeshRenderer>(engine::MeshShape::box,
                                                             engine::Vec3{shape.size}, colour);
        // Glows at one and a half times its colour without the alpha, so 0.4 becomes 0.6 and a
        // full channel goes above 1.
        look.emissive = engine::Vec3{colour} * 1.5f;
        gives(root.addComponent<powerup>(), amount);
    });
}

}  // namespace

enemyDrops enemyDrops::load(const std::filesystem::path& file) {
    const ContentNode data = loadContentFile(file);
    const pickupShape shape{data.number("pickupRadius", 0.1f, 5.0f),
                            data.number("size", 0.05f, 3.0f)};
    const ContentNode powerups = data.object("powerups");
    // The name is both the key under powerups and the template's name. The amount of 0 is passed
    // on, but the buff functions ignore it.
    auto buff = [&](const char* name, void (*gives)(powerup&, int32_t)) {
        return pickup(name, shape, colourOf(powerups.object(name)), gives, 0);
    };
    enemyDrops drops;
    drops.powerupSpeed = buff("powerupSpeed", [](powerup& p, int32_t) { p.speedBuff = true; });
    drops.powerupROF = buff("powerupROF", [](powerup& p, int32_t) { p.ROFBuff = true; });
    drops.powerupDMG = buff("powerupDMG", [](powerup& p, int32_t) { p.damageBuff = true; });
    drops.powerupArmor = buff("powerupArmor", [](powerup& p, int32_t) { p.armorBuff = true; });
    drops.powerupDOTArmor =
        buff("powerupDOTArmor", [](powerup& p, int32_t) { p.DOTArmorBuff = true; });
    const ContentNode pack = data.object("healthPack");
    drops.healthPack = pickup(
        "healthPack", shape, colourOf(pack),
        [](powerup& p, int32_t percent) {
            p.healthPack = true;
            p.healPercent = percent;
        },
        pack.integer("healPercent", 1, 100));
    return drops;
}

std::filesystem::path enemyDrops::defaultFile() {
    return assetsDirectory() / "enemies" / "drops.json";
}

}  // namespace game
