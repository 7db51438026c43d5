#pragma once

#include <array>

#include "engine/math/math.h"
#include "engine/scene/ref.h"

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace game {

class HPBar;
class shootButtonFill;

// The combat pieces of the level scene's screen: the player's health bar with its magazine
// bar, the enemy's health bar with its name and description, and the "reloading" notice (named
// as the player's shooting looks it up).
struct hudPieces {
    engine::Ref<engine::Object> canvas;
    engine::Ref<HPBar> playerBar;
    engine::Ref<HPBar> enemyBar;
    engine::Ref<engine::Object> reloadingText;
};

// Builds the pieces on their own screen canvas; the bars publish themselves in the registry
// when they wake. `elementColours` paint the magazine bar by the weapon's element.
hudPieces buildHudPieces(engine::Scene& scene, const std::array<engine::Vec4, 6>& elementColours);

// Gives the touch controls' attack button the image that fills while fire is held, placed over
// the button the app draws; the touch-controls root becomes a screen canvas if it is not one.
shootButtonFill& addFireButtonFill(engine::Object& touchControlsRoot, engine::Object& attackButton);

// The level scene's combat pieces: the HUD in the shipped player's element colours, and the
// fire-button fill on the touch controls' "AttackButton". Throws std::invalid_argument naming the
// touch-controls root when it has no such button.
hudPieces buildCombatHud(engine::Scene& scene, engine::Object& touchControlsRoot);

}  // namespace game
