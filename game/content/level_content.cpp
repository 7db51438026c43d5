#include "game/content/level_content.h"

#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/particles/particle_emitter.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_renderer.h"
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

// Where a lobber's bomb bursts: an impact wide enough to reach a player the bomb lands beside,
// with a flash and a bang.
std::shared_ptr<const engine::Template> bombBurst() {
    return std::make_shared<const engine::Template>("BombBurst", [](engine::Object& root) {
        root.addComponent<engine::SphereCollider>().isTrigger = true;
        root.addComponent<impactCollider>().normalSize = 2.0f;
        engine::Object& flash = root.createChild("flash");
        auto& sparks = flash.addComponent<engine::ParticleEmitter>();
        sparks.playOnAwake = true;
        sparks.setDuration(0.3f);
        sparks.bursts = {{0.0f, 40}};
        sparks.startSpeed = 6.0f;
        sparks.startLifetime = 0.4f;
        sparks.startSize = 0.3f;
        sparks.coneAngle = 90.0f;
        sparks.startColor = {1.0f, 0.55f, 0.15f, 1.0f};
        flash.addComponent<engine::AudioSource>("impact_explosion").playOnAwake = true;
    });
}

// A lobber's bomb: it flies as a rigid body through its thrower and bursts where it first
// touches anything else. Only a trigger, so it never bounces or rolls away from where it lands;
// its mass goes with the lobbers' throw strength in assets/enemies/enemies.json.
std::shared_ptr<const engine::Template> thrownBomb() {
    return std::make_shared<const engine::Template>("EnemyBomb", [burst = bombBurst()](
                                                                     engine::Object& root) {
        auto& sphere = root.addComponent<engine::SphereCollider>();
        sphere.isTrigger = true;
        sphere.radius = 0.3f;
        root.addComponent<engine::RigidBody>().setMass(1.5f);
        auto& look = root.addComponent<engine::MeshRenderer>(
            engine::MeshShape::sphere, engine::Vec3{0.4f}, engine::Vec4{0.15f, 0.15f, 0.18f, 1.0f});
        look.emissive = {1.2f, 0.4f, 0.1f};
        auto& bomb = root.addComponent<projectile>();
        bomb.impactObj = burst;
        bomb.detonationTime = 0.0f;
    });
}

enemyAttackPieces shippedPieces() {
    return {hitImpact(), thrownBomb()};
}

// The powerups and health pack of the drops file, with the loot's equipment and protocol drops.
enemyDrops shippedDrops(const lootData& loot) {
    enemyDrops drops = enemyDrops::load(enemyDrops::defaultFile());
    drops.lootDrop = equipmentDropTemplate(loot);
    drops.protocolDrop = protocolDropTemplate(loot);
    return drops;
}

}  // namespace

levelContent::levelContent()
    : pieces_(shippedPieces()),
      loot_(lootData::load(lootData::defaultFile())),
      drops_(shippedDrops(loot_)),
      enemies_(enemyTemplates::defaultFile(), pieces_, drops_),
      world_(mapBlockDesigns::defaultFile(), mapSpecData::defaultFile(), enemies_.lookup()),
      camera_(cameraData::load(cameraData::defaultFile())) {}

const levelContent& levelContent::shipped() {
    static const levelContent content;
    return content;
}

}  // namespace game
