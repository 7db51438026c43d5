#pragma once

namespace app {

// Leak-checker suppressions for what Mesa's software driver and SDL's GL loader keep until the
// process exits. For each program's __lsan_default_suppressions; they name the driver's
// libraries, so the GL library must stay loaded until the leak check (keepGlDriverLoaded).
const char* glDriverLeakSuppressions();

// Takes one more reference on SDL's GL library so it is not unloaded before the process ends.
// SDL's video must be initialised.
void keepGlDriverLoaded();

// Runs the sanitizer build's leak check now and turns off the one at exit; a no-op in other
// builds. Call it when the program's work is done and the GL driver's threads are idle: the
// check at exit runs inside the loader's teardown, while the driver's threads are still alive
// and the threads it ends at exit are dying, and its thread-stopping tracer can then crash.
void checkLeaksNow();

}  // namespace app
