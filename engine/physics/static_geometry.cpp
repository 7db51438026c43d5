/*
 * Picks the static colliders of a scene or subtree and gathers surfaces into one triangle list.
 * Both searches share the filter keepStatic.
 */
#include "engine/physics/static_geometry.h"

#include "engine/physics/collider.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"

#include <algorithm>

namespace engine {

namespace {

void keepStatic(std::vector<Collider*>& colliders, LayerMask layers) {
    // Erasing keeps the survivors in the order they were found.
    std::erase_if(colliders, [layers](const Collider* c) {
        return !c->isStaticGeometry() || !inMask(c->object().layer(), layers);
    });
}

}  // namespace

std::vector<Collider*> staticColliders(const Scene& scene, LayerMask layers) {
    std::vector<Collider*> found = scene.findAll<Collider>();
    keepStatic(found, layers);
    return found;
}

std::vector<Collider*> staticColliders(const Object& root, LayerMask layers) {
    std::vector<Collider*> found = root.getComponentsInChildren<Collider>();
    keepStatic(found, layers);
    return found;
}

TriangleSoup worldTriangles(std::span<Collider* const> colliders) {
    TriangleSoup soup;
    // All colliders append to one soup, so each must offset its indices by the vertices already
    // there.
    for (const Collider* c : colliders)
        c->appendWorldTriangles(soup);
    return soup;
}

}  // namespace engine
