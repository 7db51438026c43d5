/*
 * Reads the camera, guide and beacon settings from the level's JSON file into one cameraData
 * value. Each number is read with its permitted range, and one further check compares the two
 * guide ranges with each other.
 */
#include "game/content/camera_data.h"

#include "game/content/content_file.h"

namespace game {

std::filesystem::path cameraData::defaultFile() {
    return assetsDirectory() / "level" / "camera.json";
}

cameraData cameraData::load(const std::filesystem::path& file) {
    const ContentNode root = loadContentFile(file);
    // Every field is overwritten below, so the defaults in the struct do not stand in for values
    // absent from the file.
    cameraData data;
    const ContentNode rig = root.object("rig");
    data.camera.nearClipPlane = rig.number("nearClipPlane", 0.01f, 1.0f);
    data.camera.screenX = rig.number("screenX", 0.0f, 1.0f);

    const ContentNode guide = root.object("guide");
    data.way.speed = guide.number("speed", 0.1f, 50.0f);
    data.way.rangeWillStartMoving = guide.number("rangeWillStartMoving", 0.0f, 1000.0f);
    data.way.rangeWillGetToPlayer = guide.number("rangeWillGetToPlayer", 0.0f, 1000.0f);
    // Neither range alone can reveal this conflict. Starting at 8 and returning at 16 passes, the
    // reverse fails, and equal values are accepted.
    if (data.way.rangeWillGetToPlayer < data.way.rangeWillStartMoving) {
        guide.fail("rangeWillGetToPlayer",
                   "is below 'rangeWillStartMoving': the guide would come back while the player "
                   "is near enough to lead");
    }
    data.way.radius = guide.number("radius", 0.05f, 2.0f);

    const ContentNode beacon = root.object("beacon");
    data.marker.radius = beacon.number("radius", 0.01f, 10.0f);
    data.marker.height = beacon.number("height", 0.001f, 10.0f);
    data.marker.colour = beacon.colour("colour");
    data.marker.glow = beacon.number("glow", 0.0f, 10.0f);
    return data;
}

}  // namespace game
