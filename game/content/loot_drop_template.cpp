/*
 * Builds the recipes for the two things an enemy can leave behind. Both start from the same crate
 * and floating name; the equipment drop then adds its icon and name lists and a set of hidden
 * beams, while the protocol drop adds just its behaviour. Nothing is created until a template is
 * instantiated, when the stored function runs on the new root.
 */
#include "game/content/loot_drop_template.h"

#include <string>

#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/object.h"
#include "engine/scene/template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/content/loot_data.h"
#include "game/content/menu_widgets.h"
#include "game/loot/loot_drop.h"
#include "game/loot/protocol_drop.h"
#include "game/presentation/billboard.h"

namespace game {
namespace {

// Used for both the mesh and the solid collider, so the crate rests on the ground exactly where it
// is drawn.
constexpr float crateSize = 0.45f;
const engine::Vec3 beamSize{0.12f, 5.0f, 0.12f};
const engine::Vec4 crateColour{0.55f, 0.58f, 0.64f, 1.0f};

const engine::Vec4 protocolColour{0.35f, 0.85f, 1.0f, 1.0f};

// A name that stands in front of the crate, facing the camera: a world-space label of 1.2 by
// 0.3 m (240 by 60 canvas units).
void addTag(engine::Object& root, const std::string& name, engine::Vec4 colour) {
    // A child of the crate, so it moves along as the crate falls, while its own Billboard turns it
    // without turning the crate.
    engine::Object& tag = root.createChild("Tag");
    tag.transform().setLocalScale(engine::Vec3{0.005f});
    auto& canvas = tag.addComponent<engine::ui::Canvas>();
    canvas.mode = engine::ui::CanvasMode::WorldSpace;
    canvas.referenceResolution = {240.0f, 60.0f};
    menuWidgets::label(tag, "Name", "<b>" + name + "</b>", {0.0f, 0.0f}, {240.0f, 60.0f}, 40)
        .color = colour;
    tag.addComponent<Billboard>();
}

// The crate both drops are: it falls and settles, and its sphere is the pickup trigger.
void addCrate(engine::Object& root, const lootData& data, engine::Vec4 colour, float glow) {
    auto& shown = root.addComponent<engine::MeshRenderer>(engine::MeshShape::box,
                                                          engine::Vec3{crateSize}, colour);
    // The glow scales the crate's own colour: 0 leaves it unlit from within, and 1.5 on the
    // protocol colour gives an emission of about (0.53, 1.28, 1.5).
    shown.emissive = glow * engine::Vec3{colour};
    root.addComponent<engine::BoxCollider>().size = engine::Vec3{crateSize};
    // A second collider beside the solid box. As a trigger it does not hold the crate up or push
    // anything away, so its radius can be tuned in the data without changing how the crate lands.
    auto& pickup = root.addComponent<engine::SphereCollider>();
    pickup.isTrigger = true;
    pickup.radius = data.pickupRadius;
    auto& body = root.addComponent<engine::RigidBody>();
    body.setMass(5.0f);
    // Keeps the crate upright. The name and the beams hang from it and would tip over with it.
    body.setFreezeRotation(true);
}

void buildDrop(engine::Object& root, const lootData& data) {
    addCrate(root, data, crateColour, 0.0f);
    addTag(root, "ITEM", menuWidgets::look::text);
    auto& drop = root.addComponent<lootDrop>();
    drop.itemAImages = data.vitalityIcons;
    drop.itemBImages = data.resistanceIcons;
    drop.itemCImages = data.stabilityIcons;
    // Name and icon are pushed in the same pass, so one variant index fits both lists. The
    // secondary weapons below keep the same rule.
    for (const auto& look : data.primaryWeapons) {
        drop.primaryNames.push_back(look.name);
        drop.primaryImages.push_back(look.icon);
    }
    for (const auto& look : data.secondaryWeapons) {
        drop.secondaryNames.push_back(look.name);
        drop.secondaryImages.push_back(look.icon);
    }
    for (size_t rarity = 0; rarity < data.rarityColours.size(); ++rarity) {
        engine::Object& beam = root.createChild("Beam" + std::to_string(rarity));
        const engine::Vec4 colour = data.rarityColours[rarity];
        auto& shown =
            beam.addComponent<engine::MeshRenderer>(engine::MeshShape::box, beamSize, colour);
        // Raises the box by half its height, 2.5, so that a beam 5 high stands on the crate's
        // origin instead of reaching as far below it as above.
        shown.offset = {0.0f, 0.5f * beamSize.y, 0.0f};
        shown.emissive = 2.0f * engine::Vec3{colour};
        beam.setActive(false);
        // Beams are added in rarity order, so the index in this list is the rarity: entry 3 is the
        // object Beam3 with colour 3.
        drop.rarityRay.emplace_back(&beam);
    }
}

}  // namespace

std::shared_ptr<const engine::Template> equipmentDropTemplate(const lootData& data) {
    // The lambda captures the loot data by value, so the template stays usable after the caller's
    // copy is gone.
    return std::make_shared<const engine::Template>(
        "EquipmentDrop", [data](engine::Object& root) { buildDrop(root, data); });
}

std::shared_ptr<const engine::Template> protocolDropTemplate(const lootData& data) {
    return std::make_shared<const engine::Template>("ProtocolDrop", [data](engine::Object& root) {
        addCrate(root, data, protocolColour, 1.5f);
        addTag(root, "PROTOCOL", protocolColour);
        root.addComponent<protocolDrop>();
    });
}

}  // namespace game
