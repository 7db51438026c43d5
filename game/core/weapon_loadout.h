#pragma once

#include <vector>

#include "engine/scene/object.h"
#include "engine/scene/ref.h"

namespace engine {
class ParticleEmitter;
}

namespace game {

// The scene resources of one weapon kind (index 0 primary, 1 secondary), held by the player
// object's directory and its shooting behaviour.
struct weaponLoadout {
    // The weapon models of this kind; only the one at the active weapon's weaponPrefabIndex shows.
    std::vector<engine::Ref<engine::Object>> weaponPrefabs;
    // The bullet emitters of this kind by muzzleFlashIndex; at most maxBulletParticles.
    std::vector<engine::Ref<engine::ParticleEmitter>> bulletParticles;

    static constexpr size_t maxBulletParticles = 6;
};

}  // namespace game
