#pragma once

#include "engine/scene/behaviour.h"
#include "engine/scene/object.h"
#include "engine/scene/ref.h"

namespace game {

// The root of the touch controls: publishes itself and its two buttons in the registry.
class CFUI : public engine::Behaviour {
  public:
    engine::Ref<engine::Object> CFAttackButton;
    engine::Ref<engine::Object> CFSwapButton;

    void awake() override;
};

}  // namespace game
