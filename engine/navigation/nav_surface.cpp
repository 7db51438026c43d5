/*
 * Collects the static colliders on the chosen layers as world-space geometry, builds a navigation
 * mesh from it and hands that to the scene's NavWorld. gatherGeometry() selects the colliders and
 * addCollider() converts them one by one; buildNavMesh() does the rest and puts the object's name
 * in front of build errors.
 */
#include "engine/navigation/nav_surface.h"

#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/triangle_soup.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

namespace {

// Boxes go in as solids (nothing walkable inside them); other shapes by their surface.
void addCollider(NavGeometry& geometry, const Collider& collider, TriangleSoup& scratch) {
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        const BoxShape shape = box->worldShape();
        // Places the box by its axes and centre, so its local centre is zero and its size is twice
        // the half extents: 1, 2, 3 becomes 2 x 4 x 6.
        Mat4 toWorld{shape.axes};
        toWorld[3] = Vec4(shape.center, 1.0f);
        geometry.addBox(toWorld, Vec3{0.0f}, shape.halfExtents * 2.0f);
        return;
    }
    // The caller reuses one scratch soup for all colliders; without clearing, earlier triangles
    // would be added again.
    scratch.vertices.clear();
    scratch.indices.clear();
    collider.appendWorldTriangles(scratch);
    geometry.addMesh(scratch.vertices, scratch.indices);
}

std::string maskText(LayerMask mask) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08x", mask);
    return text;
}

}  // namespace

NavGeometry NavSurface::gatherGeometry() const {
    std::vector<Collider*> colliders;
    if (collectObjects == NavCollectObjects::All) {
        colliders = scene().findAll<Collider>();
    } else {
        const Object& top = root ? *root : object();
        colliders = top.getComponentsInChildren<Collider>();
    }
    NavGeometry geometry;
    TriangleSoup scratch;
    for (const Collider* collider : colliders) {
        if (!collider->isStaticGeometry() || !inMask(collider->object().layer(), layerMask)) {
            continue;
        }
        addCollider(geometry, *collider, scratch);
    }
    return geometry;
}

void NavSurface::buildNavMesh() {
    const NavGeometry geometry = gatherGeometry();
    const std::string where = "navigation surface on '" + object().name() + "'";
    if (geometry.empty()) {
        const char* scope =
            collectObjects == NavCollectObjects::All ? "in the scene" : "under its root";
        throw std::invalid_argument(where + " found no static colliders " + scope + " on layers " +
                                    maskText(layerMask));
    }
    try {
        // The mesh is finished before setMesh() is called, so a failed build leaves the current
        // mesh in place.
        scene().module<NavWorld>().setMesh(NavMesh::build(geometry, settings));
    } catch (const std::invalid_argument& error) {
        // Rethrown as the same type, so callers can still tell bad input from a failed build.
        throw std::invalid_argument(where + ": " + error.what());
    } catch (const std::runtime_error& error) {
        throw std::runtime_error(where + ": " + error.what());
    }
}

}  // namespace engine
