/*
 * Recognises the player's colliders by searching from the collider's object up through its parents
 * for the player's record.
 */
#include "game/combat/player_collider.h"

#include "engine/physics/collider.h"
#include "engine/scene/object.h"
#include "game/combat/player_properties.h"

namespace game {

bool carriesPlayerProperties(const engine::Collider& collider) {
    return collider.object().getComponentInParent<playerProperties>() != nullptr;
}

}  // namespace game
