#include "gl_test_context.h"

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "app/platform/driver_leaks.h"

extern "C" const char* __lsan_default_suppressions() {
    return app::glDriverLeakSuppressions();
}

namespace app::testing {
namespace {

std::unique_ptr<Window>& sharedWindow() {
    static std::unique_ptr<Window> window;
    return window;
}

// After the last test: closes the window and checks for leaks while the driver's threads idle.
class CloseSharedWindow : public ::testing::Environment {
  public:
    void TearDown() override {
        sharedWindow().reset();
        checkLeaksNow();
    }
};

const auto* const kCloser = ::testing::AddGlobalTestEnvironment(new CloseSharedWindow);

}  // namespace

void GlTestContext::SetUpTestSuite() {
    window();
}

Window& GlTestContext::window() {
    std::unique_ptr<Window>& shared = sharedWindow();
    if (!shared) {
        // Two drawing threads, as on the two-core machines the game is measured on (and fewer
        // threads for the leak checker to stop at exit).
        ::setenv("LP_NUM_THREADS", "2", 0);
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            throw std::runtime_error(std::string("SDL video does not start: ") + SDL_GetError());
        }
        keepGlDriverLoaded();
        WindowOptions options;
        options.hidden = true;
        options.vsync = false;
        options.size = {320, 240};
        shared = std::make_unique<Window>(options);
    }
    SDL_GL_MakeCurrent(shared->handle(), shared->context());
    return *shared;
}

}  // namespace app::testing
