#include "app/bot/bot_steering.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/camera/camera.h"
#include "engine/navigation/nav_path.h"
#include "engine/navigation/nav_world.h"
#include "engine/scene/runtime.h"

namespace app {
namespace {

engine::Vec3 flat(engine::Vec3 v) {
    return {v.x, 0.0f, v.z};
}

// How far from the mesh the player and its goals may be and still be walked to on it.
constexpr float kMeshReach = 3.0f;
// A corner nearer than this on the ground is passed: the next one is steered at.
constexpr float kCornerPassed = 0.4f;

}  // namespace

engine::Vec2 stickAlong(engine::Runtime& runtime, engine::Vec3 player, engine::Vec3 direction) {
    const engine::Vec3 ground = flat(direction);
    if (glm::length(ground) < 1e-4f) return engine::Vec2{0.0f};
    engine::Vec3 local = glm::normalize(ground);
    if (const engine::Camera* camera = engine::Camera::main(runtime)) {
        // The stick's up is the camera's view of the player, laid on the ground.
        const engine::Vec3 view = flat(player - camera->transform().position());
        if (glm::length(view) > 1e-4f)
            local = glm::inverse(engine::lookRotation(glm::normalize(view))) * local;
    }
    const engine::Vec2 stick{local.x, local.z};
    return glm::length(stick) < 1e-4f ? engine::Vec2{0.0f} : glm::normalize(stick);
}

engine::Vec2 stickToward(engine::Runtime& runtime, engine::Vec3 player, engine::Vec3 goal,
                         float near) {
    if (glm::length(flat(goal - player)) <= near) return engine::Vec2{0.0f};
    engine::Vec3 next = goal;
    const auto* navigation = runtime.scene().findModule<engine::NavWorld>();
    if (navigation && navigation->mesh()) {
        for (const engine::Vec3& corner :
             engine::findStraightPath(*navigation->mesh(), player, goal, kMeshReach)) {
            if (glm::length(flat(corner - player)) > kCornerPassed) {
                next = corner;
                break;
            }
        }
    }
    return stickAlong(runtime, player, next - player);
}

}  // namespace app
