/*
 * Assembles the player object from playerData: components on the root, then child objects for the
 * body model, the weapons and the effects. The constructor wraps the work in template recipes that
 * read the shared data when they run. build hands the models and emitters it creates to
 * PlayerDirectory, by weapon kind and by effect position, which is how the combat code reaches
 * them. buildPilot runs build first and adds navigation and steering on top, so both variants
 * share one body.
 */
#include "game/content/player_template.h"

#include <string>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller_file.h"
#include "engine/audio/audio_source.h"
#include "engine/navigation/nav_agent.h"
#include "engine/particles/particle_emitter.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/combat/health.h"
#include "game/combat/movement.h"
#include "game/combat/player_directory.h"
#include "game/combat/player_properties.h"
#include "game/combat/shooting.h"
#include "game/combat/targeting.h"
#include "game/combat/timed_life.h"
#include "game/content/content_file.h"
#include "game/content/effect_emitter.h"
#include "game/content/player_data.h"
#include "game/core/element.h"
#include "game/presentation/cine_turning.h"
#include "game/presentation/custom_animator.h"
#include "game/presentation/overwrite_anim.h"
#include "game/tutorial/ai_override.h"
#include "game/tutorial/pilot_steering.h"

namespace game {
namespace {

using engine::Vec3;
using engine::Vec4;

// One piece of the character model, posed by the renderer about its own origin (the joint).
void addBodyPart(engine::Object& model, const char* name, engine::BodyPart part,
                 engine::MeshShape shape, Vec3 joint, Vec3 size, Vec3 offset, Vec4 colour) {
    engine::Object& piece = model.createChild(name);
    piece.transform().setLocalPosition(joint);
    auto& mesh = piece.addComponent<engine::MeshRenderer>(shape, size, colour);
    // The offset moves the shape away from its joint. An arm 0.7 h long is shifted down by 0.35 h,
    // so its upper end lies at the shoulder and a swing turns it there rather than about its
    // middle.
    mesh.offset = offset;
    mesh.part = part;
}

// A body about 1.8 m tall around the capsule's centre (the object's origin).
void addModel(engine::Object& root, const playerData& data) {
    engine::Object& model = root.createChild("model");
    const Vec4 skin = data.bodyColour;
    // The measures below are drawn for a height of 1.8, and h scales them: a body 0.9 tall gives h
    // = 0.5. Only vertical measures follow h; widths, depths and the head keep their size.
    const float h = data.bodyHeight / 1.8f;
    using engine::BodyPart;
    using engine::MeshShape;
    addBodyPart(model, "torso", BodyPart::torso, MeshShape::box, {0, 0.2f * h, 0},
                {0.55f, 0.75f * h, 0.32f}, {}, skin);
    addBodyPart(model, "head", BodyPart::head, MeshShape::sphere, {0, 0.6f * h, 0},
                {0.32f, 0.32f, 0.32f}, {0, 0.16f, 0}, skin);
    addBodyPart(model, "leftArm", BodyPart::leftArm, MeshShape::capsule, {-0.36f, 0.52f * h, 0},
                {0.14f, 0.7f * h, 0.14f}, {0, -0.35f * h, 0}, skin);
    addBodyPart(model, "rightArm", BodyPart::rightArm, MeshShape::capsule, {0.36f, 0.52f * h, 0},
                {0.14f, 0.7f * h, 0.14f}, {0, -0.35f * h, 0}, skin);
    // The legs end where the capsule ends: the joint at -0.15 h less a length of 0.75 h gives -0.9
    // h, which is -0.9 for a height of 1.8, half the height below the centre.
    addBodyPart(model, "leftLeg", BodyPart::leftLeg, MeshShape::capsule, {-0.14f, -0.15f * h, 0},
                {0.18f, 0.75f * h, 0.18f}, {0, -0.375f * h, 0}, skin);
    addBodyPart(model, "rightLeg", BodyPart::rightLeg, MeshShape::capsule, {0.14f, -0.15f * h, 0},
                {0.18f, 0.75f * h, 0.18f}, {0, -0.375f * h, 0}, skin);
}

// The models and bullet emitters of one weapon kind, under a holder named after the kind.
weaponLoadout addWeaponKind(engine::Object& weapons, int32_t kindIndex, const playerData& data) {
    // kindIndex must be 0 or 1, as it indexes the two kinds here and also selects the element of
    // each variant below.
    const playerData::weaponKind& kind = data.weaponKinds[static_cast<size_t>(kindIndex)];
    engine::Object& holder = weapons.createChild(kind.name);
    weaponLoadout loadout;
    for (const playerData::weaponModel& design : kind.models) {
        engine::Object& model = holder.createChild(design.name);
        // The box is set back by half its length so that its front face lies at the muzzle. With
        // the muzzle at z 0.8 and a length of 0.6, the centre goes to 0.5 and the front to 0.8.
        model.transform().setLocalPosition(kind.muzzle - Vec3{0, 0, design.size.z * 0.5f});
        auto& mesh = model.addComponent<engine::MeshRenderer>(engine::MeshShape::box, design.size,
                                                              design.colour);
        mesh.part = engine::BodyPart::weapon;
        addShapeDetails(model, design.details, engine::BodyPart::weapon);
        loadout.weaponPrefabs.emplace_back(&model);
    }
    // The emitters hang on the holder, one per variant, so the models of a kind share them instead
    // of each carrying a set.
    for (int32_t variant = 0; variant < static_cast<int32_t>(weaponLoadout::maxBulletParticles);
         ++variant) {
        const Vec4 colour =
            kind.bullets.colour *
            data.elementColours[static_cast<size_t>(element::ofVariant(kindIndex, variant))];
        // A copy, because the design is shared by the variants and has no clip of its own; each
        // copy gets the sound of its variant.
        playerData::emitterDesign bullets = kind.bullets;
        bullets.clip = kind.variantClips[static_cast<size_t>(variant)];
        auto& emitter =
            addEffectEmitter(holder, "bullets" + std::to_string(variant), bullets, colour);
        // The emitters sit at the same muzzle point that the models' front faces were aligned to.
        emitter.transform().setLocalPosition(kind.muzzle);
        loadout.bulletParticles.emplace_back(&emitter);
    }
    return loadout;
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> playerTemplate::animatorController() {
    // Loaded on the first call and shared by later ones. If loading throws, the static stays
    // uninitialised and the next call tries again.
    static const std::shared_ptr<const engine::AnimatorController> controller =
        engine::loadAnimatorController(assetsDirectory() / "animation" / "player.json");
    return controller;
}

// data_ is declared first and so is ready when the knockback recipe copies it. That recipe keeps
// its own share of the data, while the other two capture this: they must not run after the
// playerTemplate is gone, even through a pointer from sharedRecipe().
playerTemplate::playerTemplate(std::shared_ptr<const playerData> data)
    : data_(std::move(data)),
      knockback_(std::make_shared<engine::Template>(
          "knockback",
          [data = data_](engine::Object& root) {
              // The ring and its sound start as the object awakes, with no call to play them. This
              // relies on addEffectEmitter putting an AudioSource on the ring's object.
              auto& ring = addEffectEmitter(root, "ring", data->knockback, data->knockback.colour);
              ring.playOnAwake = true;
              ring.object().getComponent<engine::AudioSource>()->playOnAwake = true;
              root.addComponent<timedLife>().destroyDelay = data->knockbackSeconds;
          })),
      recipe_(std::make_shared<engine::Template>("player",
                                                 [this](engine::Object& root) { build(root); })),
      pilotRecipe_(std::make_shared<engine::Template>(
          "playerAI", [this](engine::Object& root) { buildPilot(root); })) {}

const playerTemplate& playerTemplate::shipped() {
    // Constructed in place and kept for the rest of the process, so the address captured by its
    // recipes stays valid.
    static const playerTemplate player(
        std::make_shared<const playerData>(playerData::load(playerData::defaultFile())));
    return player;
}

void playerTemplate::build(engine::Object& root) const {
    const playerData& data = *data_;
    root.addComponent<engine::AudioSource>(std::string(powerupClip));
    auto& capsule = root.addComponent<engine::CapsuleCollider>();
    capsule.radius = data.bodyRadius;
    capsule.height = data.bodyHeight;
    auto& body = root.addComponent<engine::RigidBody>();
    body.setMass(data.mass);
    body.setFreezeRotation(true);
    // The movement sets the velocity every frame; without grip the body slides along walls
    // and round pillars instead of catching on them.
    body.setFriction(0.0f);
    auto& animator = root.addComponent<engine::Animator>(animatorController());
    // The model stands until the movement or the pilot moves it.
    root.addComponent<customAnimator>();
    // Keypad 0 and 1 show the idle and sprint states, for whoever tunes the character.
    root.addComponent<overwriteAnim>().anim = &animator;
    root.addComponent<playerProperties>();
    root.addComponent<health>();
    // The reference is kept because the directory is filled further down, once the weapons and
    // effects exist.
    auto& directory = root.addComponent<PlayerDirectory>();
    auto& steering = root.addComponent<movement>();
    steering.distToGround = data.distToGround;
    root.addComponent<shooting>();
    root.addComponent<targeting>();
    root.addComponent<CineTurning>();

    addModel(root, data);
    engine::Object& weapons = root.createChild("weapons");
    for (int32_t k = 0; k < 2; ++k)
        directory.WeaponList[static_cast<size_t>(k)] = addWeaponKind(weapons, k, data);

    engine::Object& effects = root.createChild("effects");
    // The slots stand in the order of playerData::effectNames(), since the loop pairs them with
    // data.effects by index alone. Entry 0, "fireExplosion", fills directory.fireExplosion. The
    // data may hold at most as many effects as there are slots.
    engine::Ref<engine::ParticleEmitter>* slots[] = {
        &directory.fireExplosion, &directory.impactFire,      &directory.strikeLightning,
        &directory.BigExplosion,  &directory.impactExplosion, &directory.novaLightning,
        &directory.novaRingGreen, &directory.novaBlueBullet,  &directory.novaPurpleBall,
        &directory.novaFireBall,  &directory.novaGreenBall};
    for (size_t i = 0; i < data.effects.size(); ++i) {
        const playerData::effect& effect = data.effects[i];
        *slots[i] = &addEffectEmitter(effects, effect.name, effect.design, effect.design.colour);
    }
    // Handed over as a template, not as a child like the other effects: its instances are objects
    // of their own with a limited life.
    directory.knockbackObj = knockback_;
}

void playerTemplate::buildPilot(engine::Object& root) const {
    build(root);
    auto& agent = root.addComponent<engine::NavAgent>();
    // The agent takes the capsule's measures, so paths are planned for the same body that collides
    // with the world.
    agent.radius = data_->bodyRadius;
    agent.height = data_->bodyHeight;
    root.addComponent<pilotSteering>();
    root.addComponent<AIOverride>().FingerTransition = 1.0f;
}

}  // namespace game
