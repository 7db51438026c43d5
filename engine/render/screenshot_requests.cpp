/*
 * Keeps one process-wide queue of checked requests, which one function fills and the other
 * empties; it has no lock, so calls from different threads must not overlap.
 */
#include "engine/render/screenshot_requests.h"

#include <stdexcept>
#include <utility>

namespace engine {
namespace {

std::vector<ScreenshotRequest>& pending() {
    static std::vector<ScreenshotRequest> requests;
    return requests;
}

}  // namespace

void requestScreenshot(std::string path, int superSize) {
    if (path.empty()) throw std::invalid_argument("screenshot request with an empty file name");
    if (superSize < 1 || superSize > 8) {
        throw std::invalid_argument("screenshot '" + path + "': size factor " +
                                    std::to_string(superSize) + " is outside 1 .. 8");
    }
    pending().push_back({std::move(path), superSize});
}

std::vector<ScreenshotRequest> takeScreenshotRequests() {
    // Leaves an empty queue behind, so each request is handed out once.
    return std::exchange(pending(), {});
}

}  // namespace engine
