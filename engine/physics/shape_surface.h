#pragma once
// Triangulated surfaces of the convex collider shapes, for the navigation build. Triangles wind
// counter-clockwise seen from outside: cross(b - a, c - a) points out of the shape.

#include "engine/math/math.h"

namespace engine {

struct TriangleSoup;
struct BoxShape;

void appendBoxSurface(TriangleSoup& soup, const BoxShape& box);
// A capsule around the segment from `bottom` to `top`; a sphere when they are equal.
void appendCapsuleSurface(TriangleSoup& soup, Vec3 bottom, Vec3 top, float radius);

}  // namespace engine
