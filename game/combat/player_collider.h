#pragma once

namespace engine {
class Collider;
}

namespace game {

// Whether the collider carries the player's properties: it is on the player object or on an
// object under it. Enemies, projectiles and pickups pass.
bool carriesPlayerProperties(const engine::Collider& collider);

}  // namespace game
