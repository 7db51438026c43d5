#pragma once

#include <cstdint>

#include "engine/scene/behaviour.h"

namespace game {

class properties;

// The arming of an impact that was just copied from its template: the behaviour on the impact
// template's root derives from this, so that melee blows, bullets and thrown objects arm it
// with the owner's weapon and element without knowing the kind of impact.
class impactArming : public engine::Behaviour {
  public:
    // Arms the impact for `owner`'s weapon `weaponIndex` with the element `elementIndex`; an
    // impact without an owner stays disarmed.
    virtual void Init(properties* owner, int32_t weaponIndex, int32_t elementIndex,
                      bool isChainEffect) = 0;
};

}  // namespace game
