#pragma once
// NavGeometry: the world-space triangles a navigation mesh is built from. Triangles are
// counter-clockwise seen from their outer side (right-handed), so an upward-facing floor is
// walkable and the underside of a box is not. Boxes are also kept as solids, so that nothing
// is walkable inside them (a floor under a platform box, the hollow of a thick wall).

#include "engine/math/math.h"

#include <cstddef>
#include <span>
#include <vector>

namespace engine {

struct NavBounds {
    Vec3 min{0.0f};
    Vec3 max{0.0f};
};

// A box of `size` centred on `center` in the local space that `toWorld` maps to the world.
struct NavSolidBox {
    Mat4 toWorld{1.0f};
    Vec3 center{0.0f};
    Vec3 size{0.0f};
};

class NavGeometry {
  public:
    void addTriangle(Vec3 a, Vec3 b, Vec3 c);
    // A box of `size` centred on `center`, both in the local space that `toWorld` maps to the
    // world (scale, rotation and mirroring allowed).
    void addBox(const Mat4& toWorld, Vec3 center, Vec3 size);
    // An axis-aligned box in world space.
    void addBox(Vec3 center, Vec3 size) { addBox(Mat4{1.0f}, center, size); }
    // An indexed triangle list in the local space that `toWorld` maps to the world. Throws
    // std::invalid_argument when the index count is not a multiple of 3 or an index is out of
    // range.
    void addMesh(std::span<const Vec3> vertices, std::span<const int> indices,
                 const Mat4& toWorld = Mat4{1.0f});
    void append(const NavGeometry& other);

    bool empty() const { return indices_.empty(); }
    std::size_t triangleCount() const { return indices_.size() / 3; }
    std::size_t vertexCount() const { return vertices_.size() / 3; }
    // Flat x, y, z triples and three indices per triangle, as the mesh builder reads them.
    std::span<const float> vertexData() const { return vertices_; }
    std::span<const int> indexData() const { return indices_; }
    std::span<const NavSolidBox> solids() const { return solids_; }
    // Bounds of every vertex (zero when empty).
    NavBounds bounds() const;

  private:
    int addVertex(Vec3 v);
    void addFace(int a, int b, int c, bool mirrored);

    std::vector<float> vertices_;
    std::vector<int> indices_;
    std::vector<NavSolidBox> solids_;
};

}  // namespace engine
