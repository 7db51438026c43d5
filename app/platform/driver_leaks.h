#pragma once

namespace app {

// Leak-checker suppressions for what Mesa's software driver and SDL's GL loader keep until the
// process exits (they free it at exit, after the sanitizer has looked). For each program's
// __lsan_default_suppressions; they name the driver's libraries, so the GL library must stay
// loaded until exit (keepGlDriverLoaded).
const char* glDriverLeakSuppressions();

// Takes one more reference on SDL's GL library so it is not unloaded before the process ends.
// SDL's video must be initialised.
void keepGlDriverLoaded();

}  // namespace app
