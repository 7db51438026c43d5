#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/ref.h"
#include "game/content/hud_pieces.h"

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace game {

class arenaStandIn;

// How the development arena is laid out.
struct arenaLayout {
    int32_t standIns = 8;
    // Stand-ins stand on a ring of this radius around the player's start.
    float ringRadius = 12.0f;
    // Side of the square floor, in metres.
    float floorSize = 60.0f;
};

// What the arena holds, for tests, benchmarks and bots that drive it.
struct arenaScene {
    engine::Ref<engine::Object> player;
    engine::Ref<engine::Object> camera;
    std::vector<engine::Ref<arenaStandIn>> standIns;
    hudPieces hud;
};

// The development arena, never the level scene: a floor with low walls, a light, a camera that
// follows the player, the combat HUD and the touch controls, the player made from its template
// and enemy stand-ins on a ring (made after the player, so they join its list of living
// enemies when they start). It starts a fresh run's stat sheet at difficulty 6, where every
// control of the fight is offered.
arenaScene buildArenaScene(engine::Scene& scene, const arenaLayout& layout);

// The arena with the default layout, in the form of a scene builder (prismfall --arena).
void buildArena(engine::Scene& scene);

}  // namespace game
