/*
 * Tells a usable SDL video driver from one that draws nowhere, and words the advice to print when
 * no window can be shown.
 */
#include "app/platform/display_check.h"

#include <SDL.h>

#include <cstdlib>
#include <string_view>

namespace app {

std::optional<std::string> missingDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return std::string("SDL has no video driver running");
    std::string_view current = driver;
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    // With SDL_VIDEODRIVER=dummy and "dummy" running this is true and nothing is reported; with
    // the variable unset, "dummy" counts as a missing display.
    bool asked = requested && std::string_view(requested) == current;
    if ((current == "offscreen" || current == "dummy") && !asked) {
        return "no display is available (DISPLAY and WAYLAND_DISPLAY are not set)";
    }
    return std::nullopt;
}

std::string noDisplayAdvice(const std::string& reason) {
    return "prismfall: " + reason +
           ".\n"
           "To run the game without a window, use:\n"
           "    prismfall --headless [--frames N] [--seed S]\n"
           "(through scripts/run: scripts/run --headless --frames 600)\n";
}

}  // namespace app
