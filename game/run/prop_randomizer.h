#pragma once

#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/scene/object.h"
#include "engine/scene/ref.h"

namespace game {

// Scenery with alternative props: when created, one of them at random is shown.
class propRandomizer : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::Object>> obj;

    // Throws std::invalid_argument naming the object when `obj` is empty or holds a prop that
    // is gone.
    void awake() override;
};

}  // namespace game
