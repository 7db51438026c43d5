#include "game/content/map_block_templates.h"

#include "engine/navigation/nav_surface.h"
#include "engine/particles/particle_emitter.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/template.h"
#include "game/run/exit_beacon.h"
#include "game/run/map_block.h"
#include "game/run/map_trigger.h"
#include "game/run/prop_randomizer.h"

namespace game {
namespace {

using box = mapBlockDesigns::box;

engine::Object& place(engine::Object& parent, std::string name, engine::Vec3 at) {
    engine::Object& made = parent.createChild(std::move(name));
    made.transform().setLocalPosition(at);
    return made;
}

// A visible box with a solid collider.
engine::Object& solidBox(engine::Object& parent, std::string name, const box& design) {
    engine::Object& made = place(parent, std::move(name), design.center);
    auto& look =
        made.addComponent<engine::MeshRenderer>(engine::MeshShape::box, design.size, design.colour);
    look.emissive = design.emissive;
    if (design.band) {
        const mapBlockDesigns::trim& band = *design.band;
        // A hair larger than its part of the box, so that no face of it lies in one of the box's.
        constexpr float hair = 0.02f;
        auto& strip = made.addComponent<engine::MeshRenderer>(
            engine::MeshShape::box,
            engine::Vec3{design.size.x + 2 * hair, band.height + hair, design.size.z + 2 * hair},
            band.colour);
        strip.offset = {0.0f, 0.5f * design.size.y - band.inset - 0.5f * band.height + 0.5f * hair,
                        0.0f};
        strip.emissive = band.emissive;
    }
    made.addComponent<engine::BoxCollider>().size = design.size;
    return made;
}

// The end block carries the level's navigation surface: every static collider of the scene on
// the default layer, gathered once all blocks are placed.
void addNavigationSurface(engine::Object& root, const engine::NavBuildSettings& settings) {
    auto& surface = root.addComponent<engine::NavSurface>();
    surface.collectObjects = engine::NavCollectObjects::All;
    surface.layerMask = engine::layerBit(engine::kDefaultLayer);
    surface.settings = settings;
}

// The exit: a pad on the floor that marks it, a sphere the player touches and its looping
// fountain, which plays once the exit is open. The exit is pitched up, so that its forward (along
// which the fountain sprays) points up and its local downward direction lies flat, into the
// block: the guide and the tutorial pilot head that way past it (exitBeacon::approachPoint).
void addExit(engine::Object& root, engine::Vec3 at, const mapBlockDesigns::exitLook& look) {
    engine::Object& exit = place(root, "Exit", at);
    exit.transform().setLocalEulerAngles({-90.0f, 0.0f, 0.0f});
    engine::Object& marker = exit.createChild("Pad");
    marker.transform().setLocalEulerAngles({90.0f, 0.0f, 0.0f});
    const float width = 2.0f * look.radius;
    auto& pad = marker.addComponent<engine::MeshRenderer>(
        engine::MeshShape::cylinder, engine::Vec3{width, 0.05f, width}, look.colour * 0.5f);
    pad.offset = {0.0f, 0.025f, 0.0f};
    pad.emissive = engine::Vec3(look.colour) * 0.3f;
    auto& volume = exit.addComponent<engine::SphereCollider>();
    volume.radius = look.radius;
    // Above the pad: the exit's forward is up.
    volume.center = engine::kForward * look.height;
    volume.isTrigger = true;
    engine::Object& fountain = exit.createChild("Effect");
    auto& effect = fountain.addComponent<engine::ParticleEmitter>();
    effect.looping = true;
    effect.rateOverTime = look.particlesPerSecond;
    effect.startSpeed = look.particleSpeed;
    effect.startLifetime = look.particleLifetime;
    effect.startSize = look.particleSize;
    effect.startColor = look.colour;
    effect.coneRadius = look.radius * 0.6f;
    effect.coneAngle = 10.0f;
    exit.addComponent<exitBeacon>();
}

void buildBlock(engine::Object& root, const mapBlockDesigns::block& design,
                const mapBlockDesigns& shared) {
    auto& block = root.addComponent<MapBlock>();
    for (size_t i = 0; i < design.boxes.size(); ++i)
        solidBox(root, "Box " + std::to_string(i), design.boxes[i]);
    if (design.exitPos) block.ExitPos = &place(root, "ExitPos", *design.exitPos);
    if (design.startLocation)
        block.startLocation = &place(root, "StartLocation", *design.startLocation);
    for (size_t i = 0; i < design.spawners.size(); ++i)
        block.spawners.push_back(&place(root, "Spawner " + std::to_string(i), design.spawners[i]));
    if (design.blocker) {
        engine::Object& blocker = solidBox(root, "Blocker", *design.blocker);
        blocker.setActive(false);
        block.blocker = &blocker;
    }
    if (design.trigger) {
        engine::Object& trigger = place(root, "Trigger", design.trigger->center);
        auto& volume = trigger.addComponent<engine::BoxCollider>();
        volume.size = design.trigger->size;
        volume.isTrigger = true;
        trigger.addComponent<mapTrigger>();
        block.trigger = &trigger;
    }
    for (size_t g = 0; g < design.props.size(); ++g) {
        engine::Object& group = root.createChild("Props " + std::to_string(g));
        auto& chooser = group.addComponent<propRandomizer>();
        for (size_t i = 0; i < design.props[g].size(); ++i)
            chooser.obj.push_back(
                &solidBox(group, "Prop " + std::to_string(i), design.props[g][i]));
    }
    if (design.exit) {
        addExit(root, *design.exit, shared.exit);
        addNavigationSurface(root, shared.navigation);
    }
}

}  // namespace

mapBlockTemplates::mapBlockTemplates(mapBlockDesigns designs) : designs_(std::move(designs)) {
    // The look of the exit and the navigation settings, shared by the end blocks' recipes.
    const auto shared = std::make_shared<const mapBlockDesigns>(
        mapBlockDesigns{designs_.navigation, designs_.exit, {}});
    for (const mapBlockDesigns::block& design : designs_.blocks) {
        // The recipe keeps its own copy: templates outlive this catalogue in the map data.
        templates_.emplace(design.name, std::make_shared<const engine::Template>(
                                            design.name, [design, shared](engine::Object& root) {
                                                buildBlock(root, design, *shared);
                                            }));
    }
}

std::shared_ptr<const engine::Template> mapBlockTemplates::find(std::string_view name) const {
    const auto found = templates_.find(name);
    return found == templates_.end() ? nullptr : found->second;
}

}  // namespace game
