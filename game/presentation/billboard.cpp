/*
 * Places a label between its hierarchy's root and the main camera, then turns it, working from the
 * root's current position each frame.
 */
#include "game/presentation/billboard.h"

#include "engine/camera/camera.h"
#include "engine/math/math.h"
#include "engine/scene/object.h"
#include "engine/scene/runtime.h"
#include "engine/scene/transform.h"

namespace game {

void Billboard::start() {
    main = engine::Camera::main(runtime());
}

void Billboard::update() {
    if (!main) main = engine::Camera::main(runtime());
    if (!main) return;
    const engine::Transform* top = &transform();
    while (top->parent() != nullptr)
        top = top->parent();
    const engine::Vec3 root = top->position();
    const engine::Vec3 eye = main->transform().position();
    // With the root at (0, 2, 10) and the eye at (0, 5, 0), flat becomes (0, 0, 1) and the label
    // stands at (0, 1, 9).
    engine::Vec3 flat{root.x - eye.x, 0.0f, root.z - eye.z};
    // Straight above or below the camera there is no way toward it: stand on the root.
    const float length = glm::length(flat);
    flat = length > 1e-6f ? flat / length : engine::Vec3{0.0f};
    const engine::Vec3 placed{root.x - flat.x, root.y * 0.5f, root.z - flat.z};
    transform().setPosition(placed);
    const engine::Vec3 away = placed - eye;
    // The point looked at lies beyond the label as seen from the eye; with both in one place there
    // is no direction, so the rotation stays.
    if (glm::length(away) > 1e-6f) transform().lookAt(placed + away);
}

}  // namespace game
