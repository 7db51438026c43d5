#pragma once

#include "app/render/gl_handles.h"

namespace app {

// Small white textures with round coverage for the 2D layer: a filled disc and a ring, both
// with soft edges. Tinted by the UI vertex colour.
class ShapeTextures {
  public:
    ShapeTextures();

    unsigned disc() const { return disc_.id(); }
    unsigned ring() const { return ring_.id(); }

  private:
    GlTexture disc_;
    GlTexture ring_;
};

}  // namespace app
