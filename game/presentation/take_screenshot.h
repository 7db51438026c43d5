#pragma once

#include <cstdint>
#include <filesystem>

#include "engine/scene/behaviour.h"

namespace game {

// The screenshot key: Return saves the next drawn frame as "img<index>.png" in the data
// folder, `quality` times the window's size. `index` starts at a random whole number 0-99 and
// grows by the frame time, so pictures of one session get different names. Lives across scene
// loads.
class takeScreenshot : public engine::Behaviour {
  public:
    static constexpr int32_t largestQuality = 8;

    // Designer value, 1 .. largestQuality.
    int32_t quality = 1;
    float index = 0.0f;

    // Throws std::invalid_argument naming the object when `quality` is out of range.
    void start() override;
    void update() override;

    // The file the next picture goes to.
    std::filesystem::path nextFile() const;
};

}  // namespace game
