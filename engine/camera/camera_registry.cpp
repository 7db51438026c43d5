/*
 * Tracks enabled cameras through component notifications, so finding the main one needs no scene
 * walk. The list is in order of enabling, so main() compares hierarchy positions when several
 * cameras carry the tag. It holds plain pointers, so a camera must be reported disabled before it
 * is destroyed.
 */
#include "engine/camera/camera_registry.h"

#include "engine/camera/camera.h"
#include "engine/scene/object.h"

#include <algorithm>

namespace engine {

namespace {

// The sibling indices from the root down: comparing them orders objects depth first.
std::vector<std::size_t> hierarchyPath(const Transform& transform) {
    // Collected from the object upwards, then reversed so that comparison starts at the root: the
    // second child of the first root gives {0, 1}.
    std::vector<std::size_t> path;
    for (const Transform* t = &transform; t; t = t->parent())
        path.push_back(t->siblingIndex());
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace

Camera* CameraRegistry::main() const {
    Camera* found = nullptr;
    std::vector<std::size_t> foundPath;
    for (Camera* camera : live_) {
        if (camera->object().tag() != kMainCameraTag) continue;
        if (!found) {
            found = camera;
            continue;
        }
        // Several main cameras are rare; only then is the hierarchy consulted.
        if (foundPath.empty()) foundPath = hierarchyPath(found->transform());
        std::vector<std::size_t> path = hierarchyPath(camera->transform());
        // Vectors compare element by element and a prefix sorts first, so {0, 1} precedes its
        // child {0, 1, 2}, which precedes {0, 3}.
        if (path < foundPath) {
            found = camera;
            foundPath = std::move(path);
        }
    }
    return found;
}

void CameraRegistry::componentEnabled(Component& component) {
    if (auto* camera = dynamic_cast<Camera*>(&component)) {
        // Guards against a repeated notification listing the same camera twice.
        if (std::find(live_.begin(), live_.end(), camera) == live_.end()) live_.push_back(camera);
    }
}

void CameraRegistry::componentDisabled(Component& component) {
    if (auto* camera = dynamic_cast<Camera*>(&component)) std::erase(live_, camera);
}

}  // namespace engine
