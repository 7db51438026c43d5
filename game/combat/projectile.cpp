/*
 * Carries a thrown object from the throw to its impact. init sets thrower, weapon and spin; update
 * turns the object until onTriggerEnter lights the fuse, then counts down, and detonate puts an
 * armed impact in its place. init has to run before the first contact, because the thrower's own
 * colliders are recognised through Owner.
 */
#include "game/combat/projectile.h"

#include <stdexcept>
#include <string>

#include "engine/physics/collider.h"
#include "engine/platform/random.h"
#include "engine/scene/object.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "engine/scene/template.h"
#include "game/combat/impact_arming.h"
#include "game/combat/properties.h"

namespace game {

void projectile::init(properties* owner, int32_t index) {
    engine::Random& random = runtime().random();
    const auto spin = [&] { return static_cast<float>(random.range(-10, 10)); };
    rot = {spin(), spin(), spin()};
    Owner = owner;
    weaponIndex = index;
}

void projectile::update() {
    if (!startFuse) {
        // Per frame on purpose: the spin is a look, not a speed.
        transform().rotate(rot);
        return;
    }
    detonationTime -= runtime().time().deltaTime();
    // A fuse of 1 second at 0.25 seconds a frame burns down on the fourth frame. The destroying()
    // test prevents a second impact while the object awaits removal.
    if (detonationTime <= 0.0f && !object().destroying()) detonate();
}

void projectile::detonate() {
    if (!impactObj) {
        throw std::logic_error("projectile '" + object().name() + "' has no impact template");
    }
    const float yaw = transform().rotation().y;
    engine::Object& impact =
        object().scene().instantiate(*impactObj, transform().position(), engine::euler(0, yaw, 0));
    auto* arming = impact.getComponent<impactArming>();
    if (!arming) {
        throw std::logic_error("impact template '" + impactObj->name() + "' of projectile '" +
                               object().name() + "' has no impact behaviour to arm");
    }
    // The impact takes over thrower, weapon and element before the projectile holding them is
    // destroyed.
    arming->Init(Owner.get(), weaponIndex, elementIndex, false);
    object().scene().destroy(object());
}

void projectile::onTriggerEnter(engine::Collider& other) {
    // The throw starts inside the thrower: its own colliders do not light the fuse.
    if (Owner && other.transform().isChildOf(Owner->transform())) return;
    startFuse = true;
}

}  // namespace game
