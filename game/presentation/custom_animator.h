#pragma once

#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace engine {
class Animator;
}

namespace game {

// Stands its object's animated model still from the start: sets the animator's "VectorZero"
// when the object starts, before whatever drives the model (the player's movement, the pilot)
// first moves it.
class customAnimator : public engine::Behaviour {
  public:
    // Throws std::logic_error naming the object when it carries no Animator.
    void awake() override;
    void start() override;

  private:
    engine::Ref<engine::Animator> anim_;
};

}  // namespace game
