#pragma once

#include "engine/scene/behaviour.h"
#include "engine/scene/object.h"
#include "engine/scene/ref.h"

namespace game {

// Keeps `obj` hidden for its first `time` seconds of game time, then shows it (every frame from
// then on, so nothing else can hide it for long).
class DelayToActivate : public engine::Behaviour {
  public:
    engine::Ref<engine::Object> obj;
    float time = 5.0f;
    float counter = 0.0f;

    void start() override;
    void update() override;
};

}  // namespace game
