/*
 * Keeps GL driver libraries from disturbing the leak check: suppressions match them by name, which
 * works only while they are loaded.
 */
#include "app/platform/driver_leaks.h"

#include <SDL.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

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
    // A null path accepts the library already loaded and just raises SDL's count.
    SDL_GL_LoadLibrary(nullptr);
}

void checkLeaksNow() {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_do_leak_check();
#endif
}

}  // namespace app
