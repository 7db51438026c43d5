#pragma once
// AnimationSystem: the scene module that advances every live Animator once per frame, after
// the behaviours' update and the routines (so parameters set this frame are seen this frame)
// and before the late update and the camera. Animators are advanced in the order they went
// live, by the frame's scaled time (a time scale of 0 holds every pose).

#include "engine/scene/scene_module.h"

#include <vector>

namespace engine {

class Animator;

class AnimationSystem : public SceneModule {
  public:
    explicit AnimationSystem(Scene& scene) : SceneModule(scene) {}

    void afterRoutines(float dt) override;
    void componentEnabled(Component& component) override;
    void componentDisabled(Component& component) override;

    std::size_t liveCount() const { return live_.size(); }

  private:
    std::vector<Animator*> live_;
};

}  // namespace engine
