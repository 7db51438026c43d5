#pragma once

#include <filesystem>

#include "engine/math/math.h"

namespace game {

// The designer values of the level's camera and way-finding (assets/level/camera.json): what
// the camera rig starts with besides the controller's own limits, the guide's agent and ranges,
// and the look of the guidance beacon.
struct cameraData {
    struct rig {
        float nearClipPlane = 0.1f;
        // Horizontal screen position of the look point (fraction from the left).
        float screenX = 0.5f;
    };
    struct guide {
        float speed = 8.0f;
        float rangeWillStartMoving = 8.0f;
        float rangeWillGetToPlayer = 16.0f;
        // Of its navigation agent.
        float radius = 0.3f;
    };
    // A flat glowing disc on the floor.
    struct beacon {
        float radius = 0.45f;
        float height = 0.05f;
        engine::Vec4 colour{1.0f};
        float glow = 1.0f;
    };

    rig camera;
    guide way;
    beacon marker;

    static std::filesystem::path defaultFile();
    // Throws ContentError naming the file and the field when a value is missing or malformed,
    // or when the guide would come back before it has let the player catch up.
    static cameraData load(const std::filesystem::path& file);
};

}  // namespace game
