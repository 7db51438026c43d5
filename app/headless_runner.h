#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

namespace engine {
class Runtime;
}

namespace app {

enum class Pace { realTime, asFastAsPossible };

// Steps a runtime without a window at a fixed frame time of one period of its target frame
// rate, until it has run `frames` frames (when given), the game asks to quit or `stop` becomes
// true; in real time or as fast as it can. Returns the frames run.
std::int64_t runHeadless(engine::Runtime& runtime, std::optional<std::int64_t> frames,
                         const std::atomic<bool>& stop, Pace pace);

}  // namespace app
