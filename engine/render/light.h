#pragma once
// Light: the scene's directional light, shining along its object's forward direction.
// Data only; the desktop app lights the scene with the first live one.

#include "engine/math/math.h"
#include "engine/scene/component.h"

namespace engine {

class Light : public Component {
  public:
    Vec3 colour{1.0f, 0.97f, 0.92f};
    float intensity = 1.0f;
    // Light that reaches every surface, whatever way it faces.
    Vec3 ambient{0.34f, 0.36f, 0.42f};
    // Whether this light casts shadows (when the camera renders shadows as well). Shadows fall
    // on the horizontal ground at `groundHeight`.
    bool shadows = true;
    float groundHeight = 0.0f;
};

}  // namespace engine
