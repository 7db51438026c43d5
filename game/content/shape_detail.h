#pragma once
// A shape added to a procedural model's piece: a barrel, a sight, a shoulder pad, a visor, a
// glowing strip. Designer data: `{"shape", "size", "offset", "colour", "glow"}` (glow optional).

#include <vector>

#include "engine/math/math.h"
#include "engine/render/body_part.h"
#include "engine/render/mesh_shape.h"

namespace engine {
class Object;
}

namespace game {

class ContentNode;

struct shapeDetail {
    engine::MeshShape shape = engine::MeshShape::box;
    engine::Vec3 size{0.1f};
    // Centre relative to the piece's origin.
    engine::Vec3 offset{0.0f};
    engine::Vec4 colour{1.0f};
    // The colour's light given off, as a multiple of it.
    float glow = 0.0f;
};

// Reads one detail; a malformed value fails naming the field.
shapeDetail readShapeDetail(const ContentNode& node);
// Reads the shape names of kMeshShapeNames.
engine::MeshShape readMeshShape(const ContentNode& node, const char* key);

// Draws the details on `piece` itself (extra mesh renderers of its object, posed as `part`), so
// they move, hide and fall with it as one.
void addShapeDetails(engine::Object& piece, const std::vector<shapeDetail>& details,
                     engine::BodyPart part = engine::BodyPart::none);

}  // namespace game
