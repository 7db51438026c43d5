#include "app/platform/driver_leaks.h"

#include <SDL.h>

namespace app {

const char* glDriverLeakSuppressions() {
    return "leak:swrast_dri.so\n"
           "leak:libgallium\n"
           "leak:libEGL_mesa.so\n"
           "leak:libGLX_mesa.so\n"
           "leak:libLLVM\n"
           "leak:libglapi.so\n"
           "leak:libSDL2-2.0.so\n";
}

void keepGlDriverLoaded() {
    SDL_GL_LoadLibrary(nullptr);
}

}  // namespace app
