/*
 * Waits for the Return key and asks the engine for a picture under a name built from a running
 * index. `start` checks the designer's value before anything else, so an object with a bad
 * `quality` is not kept across loads.
 */
#include "game/presentation/take_screenshot.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/input/input.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/render/screenshot_requests.h"
#include "engine/scene/object.h"
#include "engine/scene/runtime.h"

namespace game {

void takeScreenshot::start() {
    if (quality < 1 || quality > largestQuality) {
        throw std::invalid_argument(
            fmt::format("takeScreenshot on '{}': quality {} is outside 1 .. {}", object().name(),
                        quality, largestQuality));
    }
    index = static_cast<float>(runtime().random().range(0, 100));
    runtime().keepAcrossLoads(object());
}

void takeScreenshot::update() {
    // Grows before the key check, so frames without a picture also move the name on.
    index += runtime().time().deltaTime();
    if (!runtime().input().getKeyDown(engine::Key::Return)) return;
    // A failure to prepare the folder or request the picture is logged and the game carries on.
    try {
        engine::requestScreenshot(nextFile().string(), quality);
    } catch (const std::exception& error) {
        engine::log::error("no screenshot: {}", error.what());
    }
}

std::filesystem::path takeScreenshot::nextFile() const {
    // An index of 42.5 gives "img42.5.png".
    return engine::ensureDataFolder() / fmt::format("img{}.png", index);
}

}  // namespace game
