#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

namespace engine {
class Runtime;
}

namespace app {

// Steps a runtime without a window at a fixed frame time of one period of its target frame
// rate. With a frame count it runs that many frames as fast as it can; without, it keeps real
// time until the game asks to quit or `stop` becomes true. Returns the frames run.
std::int64_t runHeadless(engine::Runtime& runtime, std::optional<std::int64_t> frames,
                         const std::atomic<bool>& stop);

}  // namespace app
