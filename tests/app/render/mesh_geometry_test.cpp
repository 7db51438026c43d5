#include "app/render/mesh_geometry.h"

#include <gtest/gtest.h>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace app {
namespace {

using engine::MeshShape;

class MeshGeometryTest : public ::testing::TestWithParam<MeshShape> {};

// The lit pass culls by winding, so a triangle wound against its normals would vanish.
TEST_P(MeshGeometryTest, TrianglesWindOutwardAlongTheirNormals) {
    MeshGeometry mesh = buildMesh(GetParam());
    ASSERT_FALSE(mesh.indices.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    int checked = 0;
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
        const MeshVertex& a = mesh.vertices.at(mesh.indices[i]);
        const MeshVertex& b = mesh.vertices.at(mesh.indices[i + 1]);
        const MeshVertex& c = mesh.vertices.at(mesh.indices[i + 2]);
        glm::vec3 faceNormal = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::length(faceNormal) < 1e-7f) continue;  // the poles' collapsed triangles
        glm::vec3 vertexNormals = a.normal + b.normal + c.normal;
        EXPECT_GT(glm::dot(faceNormal, vertexNormals), 0.0f)
            << meshShapeName(GetParam()) << " triangle " << i / 3;
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

TEST_P(MeshGeometryTest, FillsItsUnitExtentAroundTheOriginWithUnitNormals) {
    MeshGeometry mesh = buildMesh(GetParam());
    glm::vec3 low(1e9f), high(-1e9f);
    for (const MeshVertex& v : mesh.vertices) {
        low = glm::min(low, v.position);
        high = glm::max(high, v.position);
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-5f) << meshShapeName(GetParam());
    }
    glm::vec3 extent = engine::unitExtent(GetParam());
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(high[axis] - low[axis], extent[axis], 1e-5f)
            << meshShapeName(GetParam()) << " axis " << axis;
        EXPECT_NEAR(high[axis] + low[axis], 0.0f, 1e-5f)
            << meshShapeName(GetParam()) << " axis " << axis;
    }
}

// Normals point away from the centre: on closed shapes, every vertex normal has a positive
// dot product with its position.
TEST_P(MeshGeometryTest, NormalsPointAwayFromTheCentre) {
    if (GetParam() == MeshShape::plane) GTEST_SKIP() << "a plane has no inside";
    MeshGeometry mesh = buildMesh(GetParam());
    for (const MeshVertex& v : mesh.vertices) {
        EXPECT_GE(glm::dot(v.normal, v.position), 0.0f) << meshShapeName(GetParam());
    }
}

INSTANTIATE_TEST_SUITE_P(EveryShape, MeshGeometryTest,
                         ::testing::Values(MeshShape::box, MeshShape::sphere, MeshShape::capsule,
                                           MeshShape::cylinder, MeshShape::plane),
                         [](const auto& info) { return std::string(meshShapeName(info.param)); });

TEST(MeshGeometry, PlaneFacesUp) {
    for (const MeshVertex& v : buildMesh(MeshShape::plane).vertices) {
        EXPECT_EQ(v.normal, glm::vec3(0, 1, 0));
    }
}

}  // namespace
}  // namespace app
