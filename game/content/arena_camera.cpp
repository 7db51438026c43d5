/*
 * Places the camera at the target's position plus a world-space offset that ignores the target's
 * rotation, then aims it; without a target the camera stays put.
 */
#include "game/content/arena_camera.h"

#include "engine/scene/object.h"

namespace game {

void arenaCamera::lateUpdate() {
    engine::Object* followed = target.get();
    if (!followed) return;
    const engine::Vec3 at = followed->transform().position();
    transform().setPosition(at + offset);
    transform().lookAt(at + engine::Vec3{0.0f, lookHeight, 0.0f});
}

}  // namespace game
