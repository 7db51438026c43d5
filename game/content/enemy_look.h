#pragma once
// The silhouette of an enemy kind, so that each reads at a glance beside its element colour:
// the shape of its trunk and the details on its trunk and head (shoulder pads, a gun arm, a
// mortar on its back, a glowing visor). Designer data, the "look" of a kind in
// assets/enemies/enemies.json: {"trunk": shape, "trunkDetails": [...], "headDetails": [...]},
// each detail as shape_detail.h reads it, placed from its piece's centre.

#include <vector>

#include "engine/render/mesh_shape.h"
#include "game/content/shape_detail.h"

namespace game {

class ContentNode;

struct enemyLook {
    engine::MeshShape trunk = engine::MeshShape::capsule;
    std::vector<shapeDetail> trunkDetails;
    std::vector<shapeDetail> headDetails;
};

// Reads a kind's look; the trunk is a box, a capsule or a sphere (a shape a body can fall as).
enemyLook readEnemyLook(const ContentNode& node);

}  // namespace game
