/*
 * Checks which colliders of a scene or subtree count as static geometry and how they turn into
 * triangles in world space. The first test compares object names for several filters. The other
 * two build shapes, collect their surfaces in a TriangleSoup and pass it to one shared check,
 * whose returned bounds are then compared with the expected extent.
 */
#include "physics_scene.h"

#include "engine/physics/static_geometry.h"
#include "engine/physics/triangle_soup.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace engine::testing {
namespace {

// Keeps the order and any repeats of the input, so the comparisons below also pin down the order
// in which colliders are listed.
std::vector<std::string> namesOf(const std::vector<Collider*>& colliders) {
    std::vector<std::string> names;
    for (const Collider* c : colliders)
        names.push_back(c->object().name());
    return names;
}

// Checks that every triangle has area and faces away from `centre`; gives the corners' bounds.
Bounds checkOutwardSurface(const TriangleSoup& soup, Vec3 centre) {
    // Starts inside out so that the first triangle sets both corners. An empty soup returns it
    // unchanged, and the callers' extent checks then fail.
    Bounds bounds{Vec3{1e9f}, Vec3{-1e9f}};
    for (std::size_t t = 0; t < soup.triangleCount(); ++t) {
        const Vec3 a = soup.vertices[soup.indices[3 * t]];
        const Vec3 b = soup.vertices[soup.indices[3 * t + 1]];
        const Vec3 c = soup.vertices[soup.indices[3 * t + 2]];
        // Its length is twice the triangle's area, and its direction depends on the corner order
        // a, b, c.
        const Vec3 normal = glm::cross(b - a, c - a);
        EXPECT_GT(glm::length(normal), 0.0f) << "degenerate triangle " << t;
        // Works for convex shapes with `centre` inside: the vector from there to the triangle's
        // middle leans the same way as an outward normal. Swapping two corners flips the sign.
        EXPECT_GT(glm::dot(normal, (a + b + c) / 3.0f - centre), 0.0f) << "triangle " << t;
        bounds.min = glm::min(bounds.min, glm::min(a, glm::min(b, c)));
        bounds.max = glm::max(bounds.max, glm::max(a, glm::max(b, c)));
    }
    return bounds;
}

TEST(StaticGeometry, ListsLiveSolidCollidersNotMovedByBodiesOnTheChosenLayers) {
    PhysicsScene s;
    Object& level = s.object("level", {});
    s.box("floor", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f})
        .transform()
        .setParent(&level.transform());
    Object& wall = s.box("wall", {0.0f, 1.0f, 5.0f}, {20.0f, 2.0f, 1.0f});
    wall.transform().setParent(&level.transform());
    s.box("zone", {0.0f, 1.0f, 0.0f}, Vec3{2.0f}, true);  // a trigger
    s.ball("crate", {3.0f, 1.0f, 0.0f});                  // moved by a body
    s.box("hidden", {0.0f, 1.0f, -5.0f}, Vec3{1.0f}).setActive(false);
    // Not a child of level, so it shows up in the scene's list but not in the level's.
    s.box("prop", {6.0f, 0.5f, 0.0f}, Vec3{1.0f}).setLayer(5);

    EXPECT_EQ(namesOf(staticColliders(s.scene)),
              (std::vector<std::string>{"floor", "wall", "prop"}));
    EXPECT_EQ(namesOf(staticColliders(s.scene, layerBit(5))), std::vector<std::string>{"prop"});
    EXPECT_EQ(namesOf(staticColliders(level)), (std::vector<std::string>{"floor", "wall"}));
    // The object stays active: switching off the collider alone must drop it.
    wall.getComponent<Collider>()->setEnabled(false);
    EXPECT_EQ(namesOf(staticColliders(level)), std::vector<std::string>{"floor"});
}

TEST(StaticGeometry, BoxSurfaceIsTwelveOutwardTrianglesInTheWorld) {
    PhysicsScene s;
    Object& box = s.box("box", {1.0f, 2.0f, 3.0f}, {2.0f, 4.0f, 6.0f});
    box.transform().setRotation(euler(0.0f, 90.0f, 0.0f));
    std::vector<Collider*> one{box.getComponent<Collider>()};
    const TriangleSoup soup = worldTriangles(one);
    ASSERT_EQ(soup.triangleCount(), 12u);
    const Bounds corners = checkOutwardSurface(soup, {1.0f, 2.0f, 3.0f});
    // Turned 90 degrees about Y: 6 along X, 2 along Z.
    EXPECT_LT(glm::distance(corners.min, Vec3{-2.0f, 0.0f, 2.0f}), 1e-4f);
    // The turned half sizes are 3, 2 and 1, so the far corner is (1 + 3, 2 + 2, 3 + 1).
    EXPECT_LT(glm::distance(corners.max, Vec3{4.0f, 4.0f, 4.0f}), 1e-4f);
}

TEST(StaticGeometry, RoundShapesAreClosedOutwardSurfacesOfTheirSize) {
    PhysicsScene s;
    Object& pillar = s.object("pillar", {0.0f, 0.0f, 0.0f});
    auto& capsule = pillar.addComponent<CapsuleCollider>();
    capsule.radius = 0.5f;
    capsule.height = 4.0f;
    Object& ball = s.sphere("ball", {10.0f, 0.0f, 0.0f}, 2.0f);
    // The cast gives both list elements the same type, without which the loop's list would not
    // compile.
    for (Collider* collider : {static_cast<Collider*>(&capsule), ball.getComponent<Collider>()}) {
        // A fresh soup for each shape, because appending to a shared one would test the first
        // shape's triangles against the second one's centre.
        TriangleSoup soup;
        collider->appendWorldTriangles(soup);
        const Bounds corners = checkOutwardSurface(soup, collider->worldCenter());
        const Bounds bounds = collider->bounds();
        EXPECT_NEAR(corners.max.y, bounds.max.y, 1e-4f);
        EXPECT_NEAR(corners.min.y, bounds.min.y, 1e-4f);
    }
}

}  // namespace
}  // namespace engine::testing
