#pragma once
// The bot's own steering: stick deflections that walk the player along the level's navigation
// mesh, worked out as a person at the screen works them out, from where the camera looks.

#include "engine/math/math.h"

namespace engine {
class Runtime;
}

namespace app {

// The stick (x: "Horizontal", y: "Vertical") that moves the player at `player` in the world
// direction `direction`: the stick is read relative to the main camera's view of the ground
// (world axes without a camera). Zero for a direction without length on the ground.
engine::Vec2 stickAlong(engine::Runtime& runtime, engine::Vec3 player, engine::Vec3 direction);

// The stick that walks the player toward `goal` along the shortest way on the current scene's
// navigation mesh (straight at it where there is no mesh or no way). Zero once within `near`
// metres of it on the ground.
engine::Vec2 stickToward(engine::Runtime& runtime, engine::Vec3 player, engine::Vec3 goal,
                         float near = 0.5f);

}  // namespace app
