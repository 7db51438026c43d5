#pragma once

// OpenGL 3.3 core entry points. Mesa's libOpenGL exports them directly, so no loader is needed.
#define GL_GLEXT_PROTOTYPES 1
#include <SDL_opengl.h>

namespace app {

// Sampling of the bound 2D texture: the filters for drawing it smaller and larger, edges
// clamped (nothing the 2D layer draws repeats).
void setTextureSampling(GLenum minify, GLenum magnify);

}  // namespace app
