#pragma once

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace game {

// The touch controls of the level scene: a root carrying CFUI, with the attack and swap
// buttons under it. Returns the root.
engine::Object& buildTouchControls(engine::Scene& scene);

}  // namespace game
