#include "app/render/gl.h"

#include <cstdio>
#include <stdexcept>

namespace app {

void checkGl(const std::string& what) {
    GLenum first = glGetError();
    if (first == GL_NO_ERROR) return;
    while (glGetError() != GL_NO_ERROR) {
    }
    char code[16];
    std::snprintf(code, sizeof code, "0x%04X", first);
    throw std::runtime_error("OpenGL error " + std::string(code) + " in " + what);
}

}  // namespace app
