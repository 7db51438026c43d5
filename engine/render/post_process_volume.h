#pragma once
// PostProcessVolume: the scene's post-processing profile. Data only; the desktop app applies
// the first live one (bloom: a glow around emissive surfaces and particles).

#include "engine/scene/component.h"

namespace engine {

class PostProcessVolume : public Component {
  public:
    bool bloom = false;
    // How strongly the glow of emissive surfaces and particles is added to the picture.
    float bloomIntensity = 0.8f;
};

}  // namespace engine
