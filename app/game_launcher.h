#pragma once

#include "app/command_line.h"

namespace app {

// Starts the game as the options say: in a window (with sound and devices) or headless at a
// fixed frame time, signed in to its backend, at the main menu (or in the arena). Returns the
// process exit status; errors are logged to stderr.
int launchGame(const AppOptions& options);

}  // namespace app
