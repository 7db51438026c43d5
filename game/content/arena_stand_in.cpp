#include "game/content/arena_stand_in.h"

#include "engine/physics/box_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/object.h"
#include "game/combat/targeting.h"
#include "game/core/game_manager.h"

namespace game {

void arenaStandIn::start() {
    // Made before the player, a stand-in stays off the list, like an enemy.
    engine::Object* player = gameManager::playerReference.get();
    if (!player) return;
    if (auto* aim = player->getComponent<targeting>()) aim->allEnemies.emplace_back(&object());
}

void arenaHitReport::onParticleCollision(engine::Object& other) {
    if (auto* standIn = other.getComponent<arenaStandIn>()) {
        ++standIn->hits;
        ++hits;
    }
}

engine::Template arenaStandInTemplate(engine::Vec4 colour) {
    // The colour is captured by value because the recipe runs later, when the template is
    // instantiated.
    return engine::Template("standIn", [colour](engine::Object& root) {
        const engine::Vec3 size{1.0f, 2.0f, 1.0f};
        root.addComponent<engine::BoxCollider>().size = size;
        root.addComponent<engine::MeshRenderer>(engine::MeshShape::box, size, colour);
        auto& record = root.addComponent<arenaStandIn>();
        record.health = 1000;
    });
}

}  // namespace game
