#include "game/content/level_content.h"

#include <memory>

#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/object.h"
#include "engine/scene/template.h"
#include "game/combat/impact_collider.h"
#include "game/combat/projectile.h"
#include "game/content/loot_drop_template.h"

namespace game {
namespace {

// The trigger sphere a hit places: armed, it hurts each opponent of its owner inside it once.
std::shared_ptr<const engine::Template> hitImpact() {
    return std::make_shared<const engine::Template>("Impact", [](engine::Object& root) {
        root.addComponent<engine::SphereCollider>().isTrigger = true;
        root.addComponent<impactCollider>();
    });
}

// A lobber's bomb: it flies as a rigid body and, once its fuse has burnt, becomes `impact`.
std::shared_ptr<const engine::Template> thrownBomb(std::shared_ptr<const engine::Template> impact) {
    return std::make_shared<const engine::Template>(
        "EnemyBomb", [impact = std::move(impact)](engine::Object& root) {
            auto& sphere = root.addComponent<engine::SphereCollider>();
            sphere.isTrigger = true;
            sphere.radius = 0.35f;
            root.addComponent<engine::RigidBody>();
            root.addComponent<projectile>().impactObj = impact;
        });
}

enemyAttackPieces shippedPieces() {
    std::shared_ptr<const engine::Template> impact = hitImpact();
    return {impact, thrownBomb(impact)};
}

}  // namespace

levelContent::levelContent()
    : pieces_(shippedPieces()),
      loot_(lootData::load(lootData::defaultFile())),
      drops_{equipmentDropTemplate(loot_), protocolDropTemplate(loot_)},
      enemies_(enemyTemplates::defaultFile(), pieces_, drops_),
      world_(mapBlockDesigns::defaultFile(), mapSpecData::defaultFile(), enemies_.lookup()),
      camera_(cameraData::load(cameraData::defaultFile())) {}

const levelContent& levelContent::shipped() {
    static const levelContent content;
    return content;
}

}  // namespace game
