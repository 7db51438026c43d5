#pragma once

#include <cstdint>

#include "engine/scene/behaviour.h"

namespace game {

class properties;

// The arming of a thrown object that was just copied from its template: the behaviour on the
// throwable's root derives from this, so that a thrower hands it its owner and weapon.
class throwableArming : public engine::Behaviour {
  public:
    // Arms the throwable for `owner`'s weapon `index`.
    virtual void init(properties* owner, int32_t index) = 0;
};

}  // namespace game
