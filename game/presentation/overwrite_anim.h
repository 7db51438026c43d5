#pragma once

#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace engine {
class Animator;
}

namespace game {

// A developer's look at two animation states: while keypad 0 is held the animator plays
// "idle", while keypad 1 is held "sprint forward".
class overwriteAnim : public engine::Behaviour {
  public:
    engine::Ref<engine::Animator> anim;

    void update() override;
    void playIdle();
    void playSprint();
};

}  // namespace game
