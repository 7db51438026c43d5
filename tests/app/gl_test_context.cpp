#include "gl_test_context.h"

#include <SDL.h>

#include <stdexcept>

namespace app::testing {

void GlTestContext::SetUpTestSuite() {
    window();
}

Window& GlTestContext::window() {
    static Window* shared = [] {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            throw std::runtime_error(std::string("SDL video does not start: ") + SDL_GetError());
        }
        WindowOptions options;
        options.hidden = true;
        options.vsync = false;
        options.size = {320, 240};
        return new Window(options);
    }();
    SDL_GL_MakeCurrent(shared->handle(), shared->context());
    return *shared;
}

}  // namespace app::testing
