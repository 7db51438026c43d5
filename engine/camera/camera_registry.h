#pragma once
// CameraRegistry: the scene module that knows the scene's live cameras, so that Camera::main
// answers without searching the scene (it is asked several times per drawn frame).

#include "engine/scene/scene_module.h"

#include <vector>

namespace engine {

class Camera;

class CameraRegistry : public SceneModule {
  public:
    explicit CameraRegistry(Scene& scene) : SceneModule(scene) {}

    // The live camera tagged "MainCamera" that comes first in hierarchy order; nullptr when
    // there is none. The tags are read on each call, so retagging needs no notice.
    Camera* main() const;

    void componentEnabled(Component& component) override;
    void componentDisabled(Component& component) override;

  private:
    std::vector<Camera*> live_;
};

}  // namespace engine
