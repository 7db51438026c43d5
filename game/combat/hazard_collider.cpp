/*
 * Arms the area from its owner, enables its collider and times the object and its emitters by the
 * owner's hazardDuration.
 */
#include "game/combat/hazard_collider.h"

#include "engine/particles/particle_emitter.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/combat/properties.h"

namespace game {

void hazardCollider::Init(properties* owner, int32_t weaponIndex, int32_t elementIndex,
                          bool isChainEffect) {
    if (!owner) return;
    arm(*owner, weaponIndex, elementIndex, isChainEffect);
    refuseMissingEffects();
    col->setEnabled(true);
    const auto lasting = static_cast<float>(owner->hazardDuration);
    // With hazardDuration 3 and the default extraSeconds the emitters run 3 seconds and the object
    // goes after 3.85.
    object().scene().destroy(object(), extraSeconds + lasting);
    for (const engine::Ref<engine::ParticleEmitter>& emitter : particles) {
        if (!emitter) continue;
        emitter->setDuration(lasting);
        emitter->play();
    }
}

}  // namespace game
