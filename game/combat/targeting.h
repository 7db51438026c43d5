#pragma once

#include <vector>

#include "engine/math/math.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/event.h"
#include "engine/scene/ref.h"

namespace game {

class movement;

// Keeps the list of living enemies, lets the player lock onto an enemy by tapping it, and keeps
// the registry's nearestEnemy on the target the player will face and fire at. The target
// changes only while the player is not firing.
class targeting : public engine::Behaviour {
  public:
    // Every living enemy of the level: an enemy adds itself when it starts and is removed when
    // it dies. Entries whose object is gone are dropped at the next frame.
    std::vector<engine::Ref<engine::Object>> allEnemies;
    engine::Ref<movement> movementScript;
    // True while the player is not firing; the target may change only then.
    bool scan = true;
    // The enemy locked by tapping, or none.
    engine::Ref<engine::Object> lockedEnemy;
    // Marker shown on the locked enemy.
    engine::Ref<engine::Object> targetIndicator;
    // Seconds without enemies.
    float deactivateTimer = 3.0f;
    // The focus point of the scan: five units in front of the player as the camera sees it,
    // at the player's height. Recomputed once per frame before targetingMode is raised.
    engine::Vec3 tempCamPos{0.0f};

    static constexpr float lockRayLength = 100.0f;
    // The touch buttons hide this long after the last enemy is gone.
    static constexpr float buttonsLingerSeconds = 3.0f;
    // A best distance that no enemy at or beyond it can beat.
    static constexpr float farAway = 9999.0f;
    // Where the marker waits while nothing is locked.
    static constexpr engine::Vec3 parkedIndicator{0.0f, -9999.0f, 0.0f};

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    // Listener of targetingMode.
    void startShooting(bool mode) { scan = !mode; }
    // Sets nearestEnemy to the enemy nearest tempCamPos, first in the list on a tie; keeps it
    // when no enemy is nearer than farAway.
    void ScanLogicalTarget();
    // Recomputes tempCamPos from the main camera's position and the player's.
    void computeFocusPoint();

  private:
    void placeIndicator();
    void lockByTap();
    // Shows or hides the touch buttons and, while scanning, moves the target.
    void followEnemies();

    engine::ListenerHandle listening_;
};

}  // namespace game
