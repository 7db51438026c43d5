#pragma once

#include <cstdint>

#include "engine/math/math.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace engine {
class Collider;
class ParticleEmitter;
class Transform;
}  // namespace engine

namespace game {

class targeting;

// The level's exit, in the end block. Closed (volume off, effect stopped) until the level has
// had no enemy alive or left to spawn for 3 s; then it opens once, pays the level's money
// reward, and leads the player who touches it on: straight to the next level on the pilot
// level, back to the main menu at the end of a tutorial stage (unlocking the next stage), and
// otherwise to the upgrade panel.
class exitBeacon : public engine::Behaviour {
  public:
    // Seconds the level must stay clear before the exit opens.
    static constexpr float openDelay = 3.0f;
    static constexpr int32_t mainMenuScene = 1;
    // How far along the exit's local downward direction the way-finding guide and the tutorial
    // pilot head.
    static constexpr float approachDistance = 3.0f;

    // The exit's trigger volume; disabled until the exit opens.
    engine::Ref<engine::Collider> col;
    // The exit's looping effect; playing means open.
    engine::Ref<engine::ParticleEmitter> particle;
    // The player's targeting, whose allEnemies lists the living enemies.
    engine::Ref<targeting> target;
    // Seconds the level has been clear.
    float delay = 0.0f;

    // Takes its volume and effect and the player's targeting. Throws std::invalid_argument
    // naming the object when the exit has no collider or no effect.
    void start() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other) override;

    // Where the guide and the pilot walk to: the exit's position plus its local downward
    // direction times approachDistance.
    static engine::Vec3 approachPoint(const engine::Transform& exit);

  private:
    // The level is clear: nothing alive, nothing left to spawn, the exit not yet open.
    bool levelClear();
    void open();
    void endTutorialStage();
    void showUpgradePanel();

    bool opened_ = false;
};

}  // namespace game
