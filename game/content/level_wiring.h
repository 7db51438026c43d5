#pragma once

#include "engine/scene/ref.h"
#include "game/content/hud_pieces.h"

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace game {

class levelContent;
class spawnManager;

// What the level scene holds once wired, for tests and bots that drive it.
struct levelScene {
    engine::Ref<spawnManager> generator;
    engine::Ref<engine::Object> player;
    engine::Ref<engine::Object> camera;
    hudPieces hud;
};

// Puts the level together around the touch controls: the sun, the combat HUD with the fire
// button's fill over the controls' attack button, the level generator of the content's world
// (which makes the player from the shipped template, lays out the map for the current
// difficulty with its navigation mesh and releases the map data's enemies), the player's link
// to the HUD, its bullets placing the content's impact where they land, its target marker, and
// the main camera following the player. Throws std::invalid_argument naming
// the object when the controls have no attack button, and what the generator throws.
levelScene wireLevel(engine::Scene& scene, engine::Object& touchControls,
                     const levelContent& content);

}  // namespace game
