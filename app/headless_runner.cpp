/*
 * Advances a runtime in fixed steps without a window, so the time a step takes to compute never
 * changes the game time it covers.
 */
#include "app/headless_runner.h"

#include "app/frame_pacer.h"
#include "engine/scene/runtime.h"

namespace app {

std::int64_t runHeadless(engine::Runtime& runtime, std::optional<std::int64_t> frames,
                         const std::atomic<bool>& stop, Pace pace) {
    FramePacer pacer;
    std::int64_t done = 0;
    while (!runtime.quitRequested() && !stop.load() && (!frames || done < *frames)) {
        // Read anew for each step because the game may change its target; a rate of 50 gives steps
        // of 0.02 s.
        int rate = effectiveFrameRate(runtime.targetFrameRate());
        runtime.step(1.0 / rate);
        ++done;
        if (pace == Pace::realTime) pacer.endFrame(runtime.targetFrameRate());
    }
    return done;
}

}  // namespace app
