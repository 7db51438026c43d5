#include "game/content/arena_scene.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/camera/camera.h"
#include "engine/particles/particle_emitter.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/template.h"
#include "game/combat/player_directory.h"
#include "game/combat/targeting.h"
#include "game/content/arena_camera.h"
#include "game/content/arena_stand_in.h"
#include "game/content/combat_stage.h"
#include "game/content/player_data.h"
#include "game/content/player_template.h"
#include "game/content/touch_controls.h"
#include "game/core/character_sheet.h"
#include "game/core/game_manager.h"

namespace game {
namespace {

using engine::Vec3;
using engine::Vec4;

// Every control of the fight is offered from this difficulty on (the swap button among them).
constexpr int32_t arenaDifficulty = 6;

// The collider and the mesh get the same size, so what is seen is what physics and tap rays meet.
engine::Object& solidBox(engine::Scene& scene, const std::string& name, Vec3 centre, Vec3 size,
                         Vec4 colour) {
    engine::Object& box = scene.createObject(name);
    box.transform().setPosition(centre);
    box.addComponent<engine::BoxCollider>().size = size;
    box.addComponent<engine::MeshRenderer>(engine::MeshShape::box, size, colour);
    return box;
}

void addGround(engine::Scene& scene, float side) {
    // A box one unit high centred at -0.5 puts the floor's top at height 0, the level that the
    // other heights here assume.
    solidBox(scene, "floor", {0.0f, -0.5f, 0.0f}, {side, 1.0f, side},
             {0.135f, 0.144f, 0.16f, 1.0f});
    const Vec4 wall{0.45f, 0.47f, 0.52f, 1.0f};
    // Walls are centred on the floor's edge. With a side of 60 they stand at 30 and -30, and each
    // is half a unit thick and rises from 0 to 1.
    const float edge = side * 0.5f;
    solidBox(scene, "wallNorth", {0.0f, 0.5f, edge}, {side, 1.0f, 0.5f}, wall);
    solidBox(scene, "wallSouth", {0.0f, 0.5f, -edge}, {side, 1.0f, 0.5f}, wall);
    solidBox(scene, "wallEast", {edge, 0.5f, 0.0f}, {0.5f, 1.0f, side}, wall);
    solidBox(scene, "wallWest", {-edge, 0.5f, 0.0f}, {0.5f, 1.0f, side}, wall);
}

engine::Object& addCamera(engine::Scene& scene, engine::Object& player) {
    engine::Object& eye = scene.createObject("mainCamera");
    eye.setTag(std::string(engine::kMainCameraTag));
    eye.addComponent<engine::Camera>();
    auto& follow = eye.addComponent<arenaCamera>();
    follow.target = &player;
    // Run once by hand, after the target is set, so that the camera is already in place before its
    // first regular late update. With the player at (0, 0.9, 0) it starts at (0, 14.9, -11).
    follow.lateUpdate();
    return eye;
}

engine::Object& addPlayer(engine::Scene& scene) {
    engine::Object& player =
        scene.instantiate(playerTemplate::shipped().recipe(), {0.0f, 0.9f, 0.0f});
    player.getComponent<targeting>()->targetIndicator = &addTargetMarker(scene);
    // The arena counts the hits that the impacts of the level scene will turn into damage.
    for (const weaponLoadout& kind : player.getComponent<PlayerDirectory>()->WeaponList) {
        // Both weapon kinds and all their listed emitters get a report, so hits are counted
        // whichever weapon or variant fires.
        for (const auto& emitter : kind.bulletParticles)
            emitter->object().addComponent<arenaHitReport>();
    }
    return player;
}

}  // namespace

arenaScene buildArenaScene(engine::Scene& scene, const arenaLayout& layout) {
    characterSheet::calculateStats(true);
    // Targeting shows the swap button only above difficulty 5, so 6 is the lowest value that
    // offers it.
    gameManager::difficultyModifier = arenaDifficulty;
    const playerData& data = playerTemplate::shipped().data();

    arenaScene made;
    addSun(scene);
    addGround(scene, layout.floorSize);
    made.hud = buildCombatHud(scene, buildTouchControls(scene));

    engine::Object& player = addPlayer(scene);
    made.player = &player;
    made.camera = &addCamera(scene, player);

    for (int32_t i = 0; i < layout.standIns; ++i) {
        const int32_t element = i % static_cast<int32_t>(data.elementColours.size());
        const engine::Template recipe =
            arenaStandInTemplate(data.elementColours[static_cast<size_t>(element)]);
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) /
                            static_cast<float>(layout.standIns);
        const Vec3 at{layout.ringRadius * std::sin(angle), 1.0f,
                      layout.ringRadius * std::cos(angle)};
        engine::Object& standIn = scene.instantiate(recipe, at);
        standIn.transform().lookAt(Vec3{0.0f, 1.0f, 0.0f});
        made.standIns.emplace_back(standIn.getComponent<arenaStandIn>());
    }
    return made;
}

void buildArena(engine::Scene& scene) {
    buildArenaScene(scene, arenaLayout{});
}

}  // namespace game
