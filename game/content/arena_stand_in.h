#pragma once

#include <cstdint>

#include "engine/math/math.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/template.h"
#include "game/combat/properties.h"

namespace game {

// An enemy stand-in of the development arena: a combatant record that joins the player's list
// of living enemies when it starts, as an enemy does, and counts the bullets that hit it.
class arenaStandIn : public properties {
  public:
    // Bullets that hit this stand-in.
    int32_t hits = 0;

    void start() override;
};

// On a bullet emitter of the arena's player: tells the stand-ins its bullets hit.
class arenaHitReport : public engine::Behaviour {
  public:
    // Bullets of this emitter that hit a stand-in.
    int32_t hits = 0;

    void onParticleCollision(engine::Object& other) override;
};

// A stand-in 2 m tall with a box collider, drawn in `colour`; its origin is its centre.
engine::Template arenaStandInTemplate(engine::Vec4 colour);

}  // namespace game
