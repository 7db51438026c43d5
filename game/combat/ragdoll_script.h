#pragma once

#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace engine {
class NavAgent;
class Object;
class SkinnedMesh;
}  // namespace engine

namespace game {

// Swaps a dying enemy's animated model for the same skeleton made of rigid bodies and joints,
// posed as the model was and moving as the enemy walked, and moves the skin onto it.
class RagdollScript : public engine::Behaviour {
  public:
    engine::Ref<engine::Object> animatedBody;
    engine::Ref<engine::Object> ragdollBody;
    // The skin whose bone list is rebound onto the ragdoll.
    engine::Ref<engine::SkinnedMesh> rootbone;
    engine::Ref<engine::NavAgent> AI;

    // Takes the navigation agent and hides the ragdoll until it is needed; throws
    // std::logic_error naming the object when either body is not set.
    void awake() override;
    void activateRagdoll();

  private:
    void copyPose(engine::Object& animated, engine::Object& ragdoll) const;
};

}  // namespace game
