#pragma once

#include <memory>
#include <string_view>

#include "engine/scene/template.h"

namespace engine {
struct AnimatorController;
class ParticleEmitter;
}  // namespace engine

namespace game {

struct playerData;

// The player object: a body with a capsule collider and a rigid body, an animation controller
// with the combat parameters, the two weapon kinds (models and one bullet emitter per variant,
// coloured by the variant's element), the eleven effect emitters and the knockback template,
// the combat behaviours (properties, directory, movement, shooting, targeting) and the turning
// guide the combat camera looks along (CineTurning).
class playerTemplate {
  public:
    explicit playerTemplate(std::shared_ptr<const playerData> data);
    // The recipe refers to this object: it stays where it was made.
    playerTemplate(const playerTemplate&) = delete;
    playerTemplate& operator=(const playerTemplate&) = delete;

    const engine::Template& recipe() const { return *recipe_; }
    // The same player steered by the tutorial pilot: a navigation agent under pilotSteering and
    // AIOverride, the finger starting on the move stick.
    const engine::Template& pilotRecipe() const { return *pilotRecipe_; }
    // The recipe shared, for holders that keep it (the level generator).
    std::shared_ptr<const engine::Template> sharedRecipe() const { return recipe_; }
    const playerData& data() const { return *data_; }

    // The shipped player (assets/player/player.json), loaded on first use. Throws ContentError
    // naming the file and the field when the data is malformed.
    static const playerTemplate& shipped();

    // The animation controller of the player's model (assets/animation/player.json), with the
    // parameters "TargetMode", "DirX", "DirZ", "VectorZero", "speed", "Dive", "Swap",
    // "isReloading", "ReloadProgress" and "die".
    static std::shared_ptr<const engine::AnimatorController> animatorController();

    // The sound of the player object itself, played when a powerup takes effect.
    static constexpr std::string_view powerupClip = "powerup";

  private:
    void build(engine::Object& root) const;
    void buildPilot(engine::Object& root) const;

    std::shared_ptr<const playerData> data_;
    std::shared_ptr<const engine::Template> knockback_;
    std::shared_ptr<const engine::Template> recipe_;
    std::shared_ptr<const engine::Template> pilotRecipe_;
};

}  // namespace game
