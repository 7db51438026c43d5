/*
 * Reads one enemy kind's silhouette from its data node: the trunk shape and the two detail lists.
 * Both lists must be present but may be empty, and a trunk of another shape is refused with the
 * field's name.
 */
#include "game/content/enemy_look.h"

#include "game/content/content_file.h"

namespace game {

enemyLook readEnemyLook(const ContentNode& node) {
    enemyLook look;
    look.trunk = readMeshShape(node, "trunk");
    if (look.trunk != engine::MeshShape::box && look.trunk != engine::MeshShape::capsule &&
        look.trunk != engine::MeshShape::sphere) {
        node.fail("trunk", "must be a box, a capsule or a sphere");
    }
    for (const ContentNode& detail : node.objects("trunkDetails"))
        look.trunkDetails.push_back(readShapeDetail(detail));
    for (const ContentNode& detail : node.objects("headDetails"))
        look.headDetails.push_back(readShapeDetail(detail));
    return look;
}

}  // namespace game
