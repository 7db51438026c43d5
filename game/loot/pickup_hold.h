#pragma once

#include "engine/scene/ref.h"

namespace engine {
class Behaviour;
class Collider;
class Object;
class RigidBody;
}  // namespace engine

namespace game {

// What the equipment and protocol drops share: holding the player while their window is open,
// and lying still once they have come to rest.
namespace pickupHold {

// The player's list of living enemies is empty; false while there is no player to ask.
bool levelClear();
// An equipment or protocol window is open. A drop is not taken while one is: its trigger stays
// off, so that a player standing on it enters it anew once the window closes, and finds lying
// on each other open their windows one after the other.
bool findWindowOpen();
// When `other` carries the player's properties: stops the player (no steering, no velocity),
// hides the touch controls and the upgrade panel and returns the player object; else nullptr.
engine::Object* holdToucher(const engine::Collider& other);
// Gives a held player its steering and the touch controls back.
void release(engine::Object& player);
// Removes the drop's physics body and its solid box, so it lies where it is from now on.
void settle(engine::Behaviour& drop, engine::Ref<engine::RigidBody>& rb);

}  // namespace pickupHold
}  // namespace game
