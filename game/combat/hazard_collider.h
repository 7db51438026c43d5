#pragma once

#include <vector>

#include "game/combat/impact_collider.h"

namespace game {

// A lingering area impact: it hits every opposing combatant that enters it, each once, for as
// long as its owner's hazards last, its emitters playing that long.
class hazardCollider : public impactCollider {
  public:
    std::vector<engine::Ref<engine::ParticleEmitter>> particles;
    // How long the area outlives its emitters.
    float extraSeconds = 0.85f;

    // Keeps the template's radius and emitters; refuses them as impactCollider::Init does.
    void Init(properties* owner, int32_t weaponIndex, int32_t elementIndex,
              bool isChainEffect) override;
};

}  // namespace game
