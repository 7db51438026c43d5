/*
 * Keeps one entry per live rig, stamped with a rising number when enabled, and scans them on
 * request, so priority changes count at once.
 */
#include "engine/camera/virtual_camera_registry.h"

#include "engine/camera/virtual_camera.h"

namespace engine {

VirtualCamera* VirtualCameraRegistry::active() const {
    const Entry* best = nullptr;
    for (const Entry& entry : live_) {
        // Priorities 10, 10, 5 enabled in that order give the second: equal priority, later stamp.
        if (!best || entry.camera->priority > best->camera->priority ||
            (entry.camera->priority == best->camera->priority &&
             entry.enabledOrder > best->enabledOrder))
            best = &entry;
    }
    return best ? best->camera : nullptr;
}

void VirtualCameraRegistry::componentEnabled(Component& component) {
    if (auto* camera = dynamic_cast<VirtualCamera*>(&component)) {
        // Dropping an earlier entry first keeps a repeated enable from listing the rig twice.
        std::erase_if(live_, [camera](const Entry& e) { return e.camera == camera; });
        live_.push_back({camera, ++lastOrder_});
    }
}

void VirtualCameraRegistry::componentDisabled(Component& component) {
    if (auto* camera = dynamic_cast<VirtualCamera*>(&component))
        std::erase_if(live_, [camera](const Entry& e) { return e.camera == camera; });
}

}  // namespace engine
