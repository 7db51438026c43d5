/*
 * Builds the app's meshes by shape and level of detail and checks the vertex and index data that
 * comes back, without drawing anything. One set of tests runs over a list of shape and detail
 * pairs: the fixture turns the current pair into a mesh, and the test walks its triangles or
 * vertices. Together they check winding, area, repeated vertices, extent and the direction of
 * normals. No mesh is shared, since a test builds its own. A last test, outside that list, checks
 * the plane alone.
 */
#include "app/render/mesh_geometry.h"

#include <gtest/gtest.h>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <string>

#include "app/render/mesh_detail.h"

namespace app {
namespace {

using engine::MeshShape;

// One case of the parameterised tests: the two arguments that buildMesh takes.
struct Form {
    MeshShape shape;
    MeshDetail detail;
};

std::string formName(const Form& form) {
    const char* details[] = {"fine", "coarse", "minimal"};
    // The detail's enum value picks the word, so the array must keep the order of MeshDetail and
    // gain an entry when a level is added; a value past 2 would read beyond its end.
    return std::string(meshShapeName(form.shape)) + "_" + details[static_cast<int>(form.detail)];
}

class MeshGeometryTest : public ::testing::TestWithParam<Form> {
  protected:
    MeshGeometry build() const { return buildMesh(GetParam().shape, GetParam().detail); }
};

// The lit pass culls by winding, so a triangle wound against its normals would vanish; and a
// triangle of no area costs llvmpipe its setup and draws nothing.
TEST_P(MeshGeometryTest, TrianglesHaveAreaAndWindOutwardAlongTheirNormals) {
    MeshGeometry mesh = build();
    // Both checks stop the test on failure: the loop below reads three indices at a time, and an
    // empty mesh would pass it without checking anything.
    ASSERT_FALSE(mesh.indices.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
        // at() throws on an index beyond the vertices, so a bad index fails the test instead of
        // reading stray memory.
        const MeshVertex& a = mesh.vertices.at(mesh.indices[i]);
        const MeshVertex& b = mesh.vertices.at(mesh.indices[i + 1]);
        const MeshVertex& c = mesh.vertices.at(mesh.indices[i + 2]);
        // The cross product is as long as twice the triangle's area, so the 1e-3 limit below asks
        // for an area above 0.0005. Its direction follows the order of the three indices, which is
        // what makes it a test of winding.
        glm::vec3 faceNormal = glm::cross(b.position - a.position, c.position - a.position);
        EXPECT_GT(glm::length(faceNormal), 1e-3f) << formName(GetParam()) << " triangle " << i / 3;
        // The sum is left unnormalised because only the sign of the dot product counts.
        glm::vec3 vertexNormals = a.normal + b.normal + c.normal;
        EXPECT_GT(glm::dot(faceNormal, vertexNormals), 0.0f)
            << formName(GetParam()) << " triangle " << i / 3;
    }
}

// Each vertex is shaded once per drawn copy: none may stand twice with the same normal.
TEST_P(MeshGeometryTest, NoVertexIsRepeated) {
    MeshGeometry mesh = build();
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        // Compares each pair once. Vertices that share a position pass as long as their normals
        // differ, as at the corner of a box where flat faces meet.
        for (size_t j = i + 1; j < mesh.vertices.size(); ++j) {
            const MeshVertex& a = mesh.vertices[i];
            const MeshVertex& b = mesh.vertices[j];
            EXPECT_FALSE(glm::length(a.position - b.position) < 1e-5f &&
                         glm::length(a.normal - b.normal) < 1e-5f)
                << formName(GetParam()) << " vertices " << i << " and " << j;
        }
    }
}

TEST_P(MeshGeometryTest, FillsItsUnitExtentAroundTheOriginWithUnitNormals) {
    MeshGeometry mesh = build();
    // The bounds start inside out, so the first vertex replaces both of them.
    glm::vec3 low(1e9f), high(-1e9f);
    for (const MeshVertex& v : mesh.vertices) {
        low = glm::min(low, v.position);
        high = glm::max(high, v.position);
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-5f) << formName(GetParam());
    }
    // The coarser forms may fall short of it by their outline's gap from the fine form's.
    glm::vec3 extent = engine::unitExtent(GetParam().shape);
    // Doubled because the outline may fall short by the gap at both ends of an axis.
    const float shortfall = 2.0f * outlineGap(GetParam().shape, GetParam().detail);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_LE(high[axis] - low[axis], extent[axis] + 1e-5f)
            << formName(GetParam()) << " axis " << axis;
        EXPECT_GE(high[axis] - low[axis], extent[axis] - shortfall - 1e-5f)
            << formName(GetParam()) << " axis " << axis;
        // The two bounds cancel out only when the mesh is centred on the origin along this axis.
        EXPECT_NEAR(high[axis] + low[axis], 0.0f, 1e-5f)
            << formName(GetParam()) << " axis " << axis;
    }
}

// Normals point away from the centre: on closed shapes, every vertex normal has a positive
// dot product with its position.
TEST_P(MeshGeometryTest, NormalsPointAwayFromTheCentre) {
    if (GetParam().shape == MeshShape::plane) GTEST_SKIP() << "a plane has no inside";
    MeshGeometry mesh = build();
    for (const MeshVertex& v : mesh.vertices) {
        EXPECT_GE(glm::dot(v.normal, v.position), 0.0f) << formName(GetParam());
    }
}

// The box and the plane are listed in the fine form only, the round shapes in all three.
// GoogleTest needs a distinct name for each case, which the shape and detail together give.
INSTANTIATE_TEST_SUITE_P(EveryForm, MeshGeometryTest,
                         ::testing::Values(Form{MeshShape::box, MeshDetail::fine},
                                           Form{MeshShape::plane, MeshDetail::fine},
                                           Form{MeshShape::sphere, MeshDetail::fine},
                                           Form{MeshShape::sphere, MeshDetail::coarse},
                                           Form{MeshShape::sphere, MeshDetail::minimal},
                                           Form{MeshShape::capsule, MeshDetail::fine},
                                           Form{MeshShape::capsule, MeshDetail::coarse},
                                           Form{MeshShape::capsule, MeshDetail::minimal},
                                           Form{MeshShape::cylinder, MeshDetail::fine},
                                           Form{MeshShape::cylinder, MeshDetail::coarse},
                                           Form{MeshShape::cylinder, MeshDetail::minimal}),
                         [](const auto& info) { return formName(info.param); });

// The normals are compared exactly, so even a small rounding error would fail here.
TEST(MeshGeometry, PlaneFacesUp) {
    for (const MeshVertex& v : buildMesh(MeshShape::plane).vertices) {
        EXPECT_EQ(v.normal, glm::vec3(0, 1, 0));
    }
}

}  // namespace
}  // namespace app
