/*
 * Builds an enemy template for each pairing of a kind in the data file with an element. The
 * constructor reads and checks each kind, then stores recipes that capture copies of what they
 * need; when a template is instantiated, buildEnemy assembles the body, navigation, stats, model,
 * ragdoll and attack on the new root. find() and lookup() give out templates by name: the kind's
 * name, an underscore and the element's name in lower case. A malformed kind, or a missing piece
 * that a melee or throwing kind needs, surfaces in the constructor, before an enemy exists.
 */
#include "game/content/enemy_templates.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller_file.h"
#include "engine/audio/audio_source.h"
#include "engine/navigation/nav_agent.h"
#include "engine/particles/particle_emitter.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/template.h"
#include "game/combat/health.h"
#include "game/combat/particle_controller.h"
#include "game/combat/ragdoll_script.h"
#include "game/content/content_file.h"
#include "game/content/enemy_look.h"
#include "game/content/player_data.h"
#include "game/core/element.h"
#include "game/enemies/enemy_melee.h"
#include "game/enemies/enemy_pathing.h"
#include "game/enemies/enemy_properties.h"
#include "game/enemies/enemy_shoot.h"
#include "game/enemies/enemy_throw.h"

namespace game {
namespace {

// lob is the data file's "throw", which C++ reserves as a keyword.
enum class attackKind { melee, shoot, lob };

// The designer values of one enemy kind.
struct enemyKind {
    std::string name;
    attackKind attack = attackKind::melee;
    std::string title;
    std::string description;
    int32_t health = 0, armor = 0, DOTArmor = 0, damagePerBullet = 0, speed = 0;
    int32_t statusResistance = 0, StatusDuration = 0, hazardDuration = 0, dropChance = 0;
    int32_t ROF = 0, ROFModifier = 0;
    float rangeFromTarget = 0, attackAnimLength = 0, radius = 0, height = 0, mass = 0;
    float acceleration = 0;
    // The first pair is read only for shooters and the second only for throwers, so other kinds
    // may leave the keys out; the values then stay 0 and addAttack does not use them.
    float bulletSpeed = 0, bulletLifetime = 0, strModifier = 0, yModifier = 0;
    enemyLook look;
};

attackKind readAttack(const ContentNode& node) {
    const std::string attack = node.text("attack");
    if (attack == "melee") return attackKind::melee;
    if (attack == "shoot") return attackKind::shoot;
    if (attack == "throw") return attackKind::lob;
    node.fail("attack", "is '" + attack + "', not one of melee, shoot, throw");
}

// Reads the fields in turn and stops at the first bad one, so a file with several errors reports
// them one run at a time. Of the texts read here, only the description may be empty.
enemyKind readKind(const ContentNode& node) {
    enemyKind k;
    k.name = node.text("name");
    k.attack = readAttack(node);
    k.title = node.text("title");
    k.description = node.text("description", true);
    k.health = node.integer("health", 1);
    k.armor = node.integer("armor", 0);
    k.DOTArmor = node.integer("DOTArmor", 0);
    k.damagePerBullet = node.integer("damagePerBullet", 0);
    k.speed = node.integer("speed", 0, 9990);
    k.statusResistance = node.integer("statusResistance", 0);
    k.StatusDuration = node.integer("StatusDuration", 0);
    k.hazardDuration = node.integer("hazardDuration", 0);
    k.dropChance = node.integer("dropChance", 0, 100);
    k.ROF = node.integer("ROF", -1000, 100);
    k.ROFModifier = node.integer("ROFModifier", 0, 100);
    k.rangeFromTarget = node.number("rangeFromTarget", 0.1f, 100.0f);
    k.attackAnimLength = node.number("attackAnimLength", 0.05f, 10.0f);
    k.radius = node.number("radius", 0.1f, 3.0f);
    k.height = node.number("height", 0.5f, 6.0f);
    k.mass = node.number("mass", 0.1f, 10000.0f);
    k.acceleration = node.number("acceleration", 0.1f, 1000.0f);
    if (k.attack == attackKind::shoot) {
        k.bulletSpeed = node.number("bulletSpeed", 0.1f, 200.0f);
        k.bulletLifetime = node.number("bulletLifetime", 0.05f, 10.0f);
    }
    if (k.attack == attackKind::lob) {
        // Above 1 the throw points at the player; yModifier scales the lift.
        k.strModifier = node.number("strModifier", 1.0001f, 1000.0f);
        k.yModifier = node.number("yModifier", 0.001f, 1000.0f);
    }
    k.look = readEnemyLook(node.object("look"));
    return k;
}

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    // tolower is undefined for most negative values, which a plain char can hold, hence the
    // unsigned char.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// The particle effect at the muzzle or at the player, with the sound that plays with it.
engine::ParticleEmitter& addEffect(engine::Object& parent, const char* name, const char* clip,
                                   engine::Vec4 colour) {
    // The sound source shares the effect's object, which lets addAttack fetch it from there for
    // the melee sfx.
    engine::Object& effect = parent.createChild(name);
    auto& emitter = effect.addComponent<engine::ParticleEmitter>();
    emitter.startColor = colour;
    effect.addComponent<engine::AudioSource>(clip);
    return emitter;
}

// A short spray of `count` sparks, shown where a blow or a bullet lands.
engine::ParticleEmitter& addHitSpray(engine::Object& parent, const char* name, const char* clip,
                                     engine::Vec4 colour, float seconds, int count, float speed,
                                     float cone) {
    engine::ParticleEmitter& spray = addEffect(parent, name, clip, colour);
    spray.setDuration(seconds);
    spray.bursts = {{0.0f, count}};
    spray.startSpeed = speed;
    // Sparks live a tenth of a second longer than the spray's duration: 0.3 for a 0.2 second blow.
    spray.startLifetime = seconds + 0.1f;
    spray.coneAngle = cone;
    return spray;
}

// Adds the one behaviour the kind attacks with and the effects it needs. The constructor has
// already refused a melee kind without blowImpact and a throwing kind without a throwable; for a
// shooter blowImpact may be null.
void addAttack(engine::Object& root, const enemyKind& k, int32_t elementIndex, engine::Vec4 colour,
               const enemyAttackPieces& pieces) {
    switch (k.attack) {
        case attackKind::melee: {
            engine::ParticleEmitter& blow =
                addHitSpray(root, "blow", "enemy_melee_hit", colour, 0.2f, 12, 3.0f, 60.0f);
            auto& melee = root.addComponent<enemyMelee>();
            melee.hitParticle = &blow.object();
            melee.ImpactCollider = pieces.blowImpact;
            melee.attackAnimLength = k.attackAnimLength;
            melee.sfx = blow.object().getComponent<engine::AudioSource>();
            break;
        }
        case attackKind::shoot: {
            engine::ParticleEmitter& bullets = addEffect(root, "bullets", "enemy_shot", colour);
            // The origin is the body's centre, so with height 2 and radius 0.4 the muzzle is 0.4
            // above it, 1.4 above the feet, and 0.5 ahead, just outside the capsule.
            bullets.transform().setLocalPosition({0.0f, 0.2f * k.height, k.radius + 0.1f});
            bullets.looping = true;
            bullets.bursts = {{0.0f, 1}};
            // Each particle is a bullet, so speed and lifetime together set the range: 20 for 1.5
            // seconds reaches 30.
            bullets.startSpeed = k.bulletSpeed;
            bullets.startLifetime = k.bulletLifetime;
            bullets.startSize = 0.15f;
            bullets.coneAngle = 2.0f;
            bullets.collides = true;
            auto& gun = root.addComponent<enemyShoot>();
            gun.bulletParticle = &bullets;
            gun.attackAnimLength = k.attackAnimLength;
            engine::ParticleEmitter& hit =
                addHitSpray(root, "bulletHit", "impact_bullet", colour, 0.1f, 8, 2.0f, 70.0f);
            // Goes on the bullets' own object, beside the emitter whose collisions are switched on
            // above; the impact spray hangs from the root instead.
            auto& hits = bullets.object().addComponent<particleController>();
            hits.elementIndex = elementIndex;
            hits.impactParticle = &hit;
            hits.ImpactCollider = pieces.blowImpact;
            break;
        }
        case attackKind::lob: {
            auto& lob = root.addComponent<enemyThrow>();
            lob.attackAnimLength = k.attackAnimLength;
            lob.strModifier = k.strModifier;
            lob.yModifier = k.yModifier;
            lob.throwable = pieces.throwable;
            break;
        }
    }
}

// One part of the enemy's body: a trunk or a head, drawn in `colour`. On the ragdoll it is a
// rigid body of its own shape.
engine::Object& addBodyPiece(engine::Object& parent, const char* name, engine::MeshShape shape,
                             engine::Vec3 at, engine::Vec3 size, engine::Vec4 colour, bool falls) {
    engine::Object& piece = parent.createChild(name);
    piece.transform().setLocalPosition(at);
    piece.addComponent<engine::MeshRenderer>(shape, size, colour);
    // The living model stops here with a mesh alone, so it adds no collider to the root's capsule.
    if (!falls) return piece;
    if (shape == engine::MeshShape::sphere) {
        piece.addComponent<engine::SphereCollider>().radius = 0.5f * size.x;
    } else {
        // A box trunk also falls as a capsule, with the piece's width and height.
        auto& trunk = piece.addComponent<engine::CapsuleCollider>();
        trunk.radius = 0.5f * size.x;
        trunk.height = size.y;
    }
    // Mass grows with the piece's width and height: a trunk 0.8 wide and 1.6 high gets 0.5 * 0.8 *
    // 1.6 * 100 = 64. The kind's own mass goes to the root body only.
    piece.addComponent<engine::RigidBody>().setMass(0.5f * size.x * size.y * 100.0f);
    return piece;
}

// The animated model (trunk and head) and, hidden until the death, the same two pieces as
// rigid bodies held together at the neck, which RagdollScript swaps in.
void addBodies(engine::Object& root, const enemyKind& k, engine::Vec4 colour) {
    // For height 2 and radius 0.4 the trunk is 1.6 high with its centre at -0.2, so it spans -1 to
    // 0.6; the head is min(0.8, 0.4) = 0.4 across with its centre at 0.8, so it spans 0.6 to 1 and
    // rests on the trunk.
    const float trunkHeight = 0.8f * k.height;
    const float headSize = std::min(2.0f * k.radius, 0.2f * k.height);
    const engine::Vec3 trunkAt{0.0f, 0.5f * (trunkHeight - k.height), 0.0f};
    const engine::Vec3 headAt{0.0f, 0.5f * k.height - 0.5f * headSize, 0.0f};
    const engine::Vec3 trunkSize{2.0f * k.radius, trunkHeight, 2.0f * k.radius};
    const engine::Vec3 headSize3{headSize};
    // The kind's silhouette on both bodies, so that the fallen one looks like the living one.
    const auto dressed = [&k](engine::Object& piece,
                              const std::vector<shapeDetail>& details) -> engine::Object& {
        addShapeDetails(piece, details);
        return piece;
    };
    engine::Object& model = root.createChild("model");
    dressed(addBodyPiece(model, "trunk", k.look.trunk, trunkAt, trunkSize, colour, false),
            k.look.trunkDetails);
    dressed(
        addBodyPiece(model, "head", engine::MeshShape::sphere, headAt, headSize3, colour, false),
        k.look.headDetails);
    engine::Object& fallen = root.createChild("ragdoll");
    engine::Object& trunk =
        dressed(addBodyPiece(fallen, "trunk", k.look.trunk, trunkAt, trunkSize, colour, true),
                k.look.trunkDetails);
    engine::Object& head = dressed(
        addBodyPiece(fallen, "head", engine::MeshShape::sphere, headAt, headSize3, colour, true),
        k.look.headDetails);
    // Added after both pieces because it needs the trunk's rigid body. The anchor lies half a head
    // below the head's centre: 0.8 - 0.2 = 0.6 in the example above, the top of the trunk.
    auto& neck = head.addComponent<engine::Joint>();
    neck.connectedBody = trunk.getComponent<engine::RigidBody>();
    neck.anchor = {0.0f, -0.5f * headSize, 0.0f};
    neck.axis = {0.0f, 1.0f, 0.0f};
    neck.swingLimit = 30.0f;
    neck.twistLimit = 20.0f;
    auto& ragdoll = root.addComponent<RagdollScript>();
    ragdoll.animatedBody = &model;
    ragdoll.ragdollBody = &fallen;
}

// The record is filled before health, enemyPathing and the attack are added, so a component that
// looks it up on being added finds the values already set; keep that order.
void buildEnemy(engine::Object& root, const enemyKind& k, int32_t elementIndex, engine::Vec4 colour,
                const enemyAttackPieces& pieces, const enemyDrops& drops,
                const std::shared_ptr<const engine::AnimatorController>& controller) {
    auto& capsule = root.addComponent<engine::CapsuleCollider>();
    capsule.radius = k.radius;
    capsule.height = k.height;
    auto& body = root.addComponent<engine::RigidBody>();
    body.setMass(k.mass);
    body.setFreezeRotation(true);
    // A kinematic body is not pushed by forces or contacts, which leaves the movement to the
    // NavAgent.
    body.setKinematic(true);
    auto& agent = root.addComponent<engine::NavAgent>();
    agent.radius = k.radius;
    agent.height = k.height;
    agent.acceleration = k.acceleration;
    // The origin is the capsule's centre.
    agent.baseOffset = 0.5f * k.height;
    root.addComponent<engine::Animator>(controller);

    auto& record = root.addComponent<enemyProperties>();
    record.enemyTitle = k.title;
    record.enemyDescription = k.description;
    record.elementalIndex = elementIndex;
    record.health = k.health;
    record.armor = k.armor;
    record.DOTArmor = k.DOTArmor;
    record.damagePerBullet = k.damagePerBullet;
    record.speed = k.speed;
    record.statusResistance = k.statusResistance;
    record.StatusDuration = k.StatusDuration;
    record.hazardDuration = k.hazardDuration;
    record.dropChance = k.dropChance;
    record.lootDrop = drops.lootDrop;
    record.protocolDrop = drops.protocolDrop;
    // Relies on a new enemyProperties already holding a first weapon, since none is made here.
    record.Weapon[0]->ROF = k.ROF;
    record.Weapon[0]->ROFModifier = k.ROFModifier;
    record.Weapon[0]->elementIndex = elementIndex;
    record.powerupSpeed = drops.powerupSpeed;
    record.powerupROF = drops.powerupROF;
    record.powerupDMG = drops.powerupDMG;
    record.powerupArmor = drops.powerupArmor;
    record.powerupDOTArmor = drops.powerupDOTArmor;
    record.healthPack = drops.healthPack;

    root.addComponent<health>();
    addBodies(root, k, colour);
    root.addComponent<enemyPathing>().rangeFromTarget = k.rangeFromTarget;
    addAttack(root, k, elementIndex, colour, pieces);
}

}  // namespace

enemyTemplates::enemyTemplates(const std::filesystem::path& file, const enemyAttackPieces& pieces,
                               const enemyDrops& drops) {
    const ContentNode data = loadContentFile(file);
    // The element colours come from the player's data, so they are set in one place; a colour's
    // position there must match the element's number.
    const auto colours = playerData::load(playerData::defaultFile()).elementColours;
    const auto controller =
        engine::loadAnimatorController(assetsDirectory() / "animation" / "enemy.json");
    for (const ContentNode& node : data.objects("kinds", 1)) {
        const enemyKind kind = readKind(node);
        // Checked here rather than in addAttack, so a missing piece is reported at load with the
        // kind's name and not when the first such enemy spawns.
        if (kind.attack == attackKind::melee && !pieces.blowImpact) {
            throw std::invalid_argument("enemy kind '" + kind.name + "' of " + file.string() +
                                        " hits in melee but no blow impact template was given");
        }
        if (kind.attack == attackKind::lob && !pieces.throwable) {
            throw std::invalid_argument("enemy kind '" + kind.name + "' of " + file.string() +
                                        " throws but no throwable template was given");
        }
        // A kind yields one template per element, alike but for name, colour and element index; if
        // element::count were 4, three kinds would give 12 templates.
        for (int32_t e = 0; e < element::count; ++e) {
            const std::string name = kind.name + "_" + lowerCase(element::name(e));
            // The kind's part of the name keeps its case, so kinds whose names differ only in case
            // do not clash. A repeated name shows up at the second kind's first element.
            if (templates_.contains(name)) node.fail("name", "'" + kind.name + "' is used twice");
            const engine::Vec4 colour = colours[static_cast<size_t>(e)];
            templates_[name] = std::make_shared<const engine::Template>(
                name, [kind, e, colour, pieces, drops, controller](engine::Object& root) {
                    buildEnemy(root, kind, e, colour, pieces, drops, controller);
                });
        }
    }
}

std::filesystem::path enemyTemplates::defaultFile() {
    return assetsDirectory() / "enemies" / "enemies.json";
}

// Null when no template has that name, so callers must test the result. The returned pointer keeps
// the template alive by itself.
std::shared_ptr<const engine::Template> enemyTemplates::find(std::string_view name) const {
    const auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : it->second;
}

std::function<std::shared_ptr<const engine::Template>(std::string_view)> enemyTemplates::lookup()
    const {
    // The function holds this object's address, so the object must outlive it and stay in place.
    return [this](std::string_view name) { return find(name); };
}

std::vector<std::string> enemyTemplates::names() const {
    std::vector<std::string> all;
    for (const auto& [name, recipe] : templates_)
        all.push_back(name);
    return all;
}

}  // namespace game
