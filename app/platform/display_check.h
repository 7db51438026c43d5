#pragma once

#include <optional>
#include <string>

namespace app {

// After SDL's video started: why no window can be shown, or nothing when one can. SDL falls
// back to drawing off screen when there is no display; that counts as no display unless the
// off-screen driver was asked for (SDL_VIDEODRIVER=offscreen, as tests and screenshots do).
std::optional<std::string> missingDisplay();

// What to tell the player on a machine without a display.
std::string noDisplayAdvice(const std::string& reason);

}  // namespace app
