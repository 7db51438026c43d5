#pragma once

#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace engine {
class Camera;
class PostProcessVolume;
}  // namespace engine

namespace game {

// Applies the stored display preferences to the scene it lives in: the frame rate, the bloom
// of the post-processing volume and the main camera's shadows. The live one is what the
// settings switches re-apply at once.
class GraphicsSettings : public engine::Behaviour {
  public:
    engine::Ref<engine::PostProcessVolume> PostProcessOBJ;
    engine::Ref<engine::Camera> maincam;

    // The GraphicsSettings created last; empty once it is gone.
    static inline engine::Ref<GraphicsSettings> current;

    void awake() override;
    void start() override;

    // Frame rate from "HighFPS", bloom exactly while "Bloom" is 1, shadows exactly while
    // "Shadows" is 1. A missing volume or camera is left alone.
    void checkSetting();
};

}  // namespace game
