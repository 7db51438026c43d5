/*
 * Turns designer data into shape details and hangs them on a model piece. Reading checks each
 * number against its range; adding makes one mesh renderer per detail on the piece's own object.
 */
#include "game/content/shape_detail.h"

#include <string>

#include "engine/render/mesh_renderer.h"
#include "engine/scene/object.h"
#include "game/content/content_file.h"

namespace game {
namespace {

engine::Vec3 vectorOf(const ContentNode& node, const char* key, float min, float max) {
    const ContentNode v = node.object(key);
    return {v.number("x", min, max), v.number("y", min, max), v.number("z", min, max)};
}

}  // namespace

engine::MeshShape readMeshShape(const ContentNode& node, const char* key) {
    const std::string name = node.text(key);
    for (int i = 0; i < engine::kMeshShapeCount; ++i) {
        if (engine::kMeshShapeNames[static_cast<size_t>(i)] == name)
            return static_cast<engine::MeshShape>(i);
    }
    // Reached only when no name matched. The shapes in the message are written by hand, so a new
    // entry in kMeshShapeNames has to be added here too.
    node.fail(key, "is '" + name + "', not one of box, sphere, capsule, cylinder, plane");
}

shapeDetail readShapeDetail(const ContentNode& node) {
    const ContentNode colour = node.object("colour");
    // The values follow the member order of shapeDetail, so reordering the struct means reordering
    // this list.
    return {readMeshShape(node, "shape"),
            vectorOf(node, "size", 0.005f, 5.0f),
            vectorOf(node, "offset", -5.0f, 5.0f),
            {colour.number("r", 0.0f, 1.0f), colour.number("g", 0.0f, 1.0f),
             colour.number("b", 0.0f, 1.0f), colour.number("a", 0.0f, 1.0f)},
            node.has("glow") ? node.number("glow", 0.0f, 20.0f) : 0.0f};
}

void addShapeDetails(engine::Object& piece, const std::vector<shapeDetail>& details,
                     engine::BodyPart part) {
    for (const shapeDetail& detail : details) {
        auto& shape =
            piece.addComponent<engine::MeshRenderer>(detail.shape, detail.size, detail.colour);
        shape.offset = detail.offset;
        // Alpha is dropped: colour (1, 0.5, 0) with glow 4 emits (4, 2, 0), and glow 0 emits
        // nothing.
        shape.emissive = engine::Vec3(detail.colour) * detail.glow;
        shape.part = part;
    }
}

}  // namespace game
