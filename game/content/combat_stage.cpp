/*
 * Creates the sun and the target marker for a combat scene. Both functions return the new object,
 * and the marker does nothing until the caller assigns it to a targeting component's
 * targetIndicator.
 */
#include "game/content/combat_stage.h"

#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/combat/targeting.h"

namespace game {

engine::Object& addSun(engine::Scene& scene) {
    engine::Object& sun = scene.createObject("sun");
    sun.transform().setEulerAngles({50.0f, 30.0f, 0.0f});
    // A warm key light over a cool fill, so the glowing trims and element colours stand out.
    auto& light = sun.addComponent<engine::Light>();
    light.colour = {1.0f, 0.93f, 0.84f};
    light.intensity = 1.05f;
    light.ambient = {0.27f, 0.31f, 0.42f};
    return sun;
}

engine::Object& addTargetMarker(engine::Scene& scene) {
    engine::Object& marker = scene.createObject("Target");
    engine::Object& disc = marker.createChild("disc");
    // Targeting puts the marker at the enemy's origin, so the disc hangs below it. For an origin 1
    // unit above the floor, the disc is centred at 0.05 and, being 0.04 thick, clears the floor by
    // 0.03.
    disc.transform().setLocalPosition({0.0f, -0.95f, 0.0f});
    auto& mesh = disc.addComponent<engine::MeshRenderer>(engine::MeshShape::cylinder,
                                                         engine::Vec3{1.6f, 0.04f, 1.6f},
                                                         engine::Vec4{1.0f, 0.85f, 0.2f, 1.0f});
    mesh.emissive = {1.2f, 1.0f, 0.3f};
    // Parked far below the floor, as targeting does when nothing is locked, so it is out of sight
    // from the start.
    marker.transform().setPosition(targeting::parkedIndicator);
    return marker;
}

}  // namespace game
