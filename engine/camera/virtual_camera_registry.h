#pragma once
// VirtualCameraRegistry: the scene module that knows the live virtual cameras, so that the
// driver picks the one to show without searching the scene every frame.

#include "engine/scene/scene_module.h"

#include <cstdint>
#include <vector>

namespace engine {

class VirtualCamera;

class VirtualCameraRegistry : public SceneModule {
  public:
    explicit VirtualCameraRegistry(Scene& scene) : SceneModule(scene) {}

    // The live rig with the highest priority; among equals the one enabled last. nullptr
    // when none is live.
    VirtualCamera* active() const;

    void componentEnabled(Component& component) override;
    void componentDisabled(Component& component) override;

  private:
    struct Entry {
        VirtualCamera* camera;
        std::uint64_t enabledOrder;
    };
    std::vector<Entry> live_;
    std::uint64_t lastOrder_ = 0;
};

}  // namespace engine
