#pragma once
// The level geometry that the navigation build reads: static colliders (live, solid, not moved
// by a body; mesh colliders always) with their surfaces in world space. Boxes come as their 12
// triangles, spheres and capsules as closed polyhedra, meshes as they are.

#include "engine/physics/layers.h"
#include "engine/physics/triangle_soup.h"

#include <span>
#include <vector>

namespace engine {

class Collider;
class Object;
class Scene;

// Static colliders of the scene's active objects whose layer is in `layers`, hierarchy order.
std::vector<Collider*> staticColliders(const Scene& scene, LayerMask layers = kAllLayers);
// Static colliders of `root` and the active objects below it whose layer is in `layers`.
std::vector<Collider*> staticColliders(const Object& root, LayerMask layers = kAllLayers);
// The colliders' surfaces in world space, in one list.
TriangleSoup worldTriangles(std::span<Collider* const> colliders);

}  // namespace engine
