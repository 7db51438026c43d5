#pragma once
// ShapeGrid: collider shapes placed in the world, binned into a hashed grid of cubic cells, for
// sweeping many short segments (particles) against them. Nothing is allocated by a sweep, and a
// rebuild reuses the storage of the last one.

#include "engine/physics/layers.h"
#include "engine/physics/world_shapes.h"

#include <cstdint>
#include <vector>

namespace engine {

class Collider;
class RigidBody;

class ShapeGrid {
  public:
    struct Hit {
        ShapeHit shape;
        Collider* collider = nullptr;
    };

    explicit ShapeGrid(float cellSize = 2.0f) : cellSize_(cellSize) {}

    // Empties the grid, keeping its storage.
    void clear();
    // Shapes of `collider`, on `layer`; build() makes them findable.
    void add(const SphereShape& shape, Collider& collider, int layer);
    void add(const BoxShape& shape, Collider& collider, int layer);
    void add(const CapsuleShape& shape, Collider& collider, int layer);
    void add(const TriangleShape& shape, Collider& collider, int layer);
    void build();

    // The first shape the segment enters on a layer in `layers`, if any.
    bool sweep(const RaySegment& segment, LayerMask layers, Hit& hit);
    // A live solid shape (sphere, box, capsule) on `layers` that holds `point` and is not
    // `except`'s (a collider moving with that body); the hit's distance is 0, its normal
    // `facing`.
    bool enclosing(Vec3 point, Vec3 facing, LayerMask layers, const RigidBody* except, Hit& hit);

    std::size_t shapeCount() const { return entries_.size(); }

  private:
    enum class Kind : std::uint8_t { Sphere, Box, Capsule, Triangle };
    struct Entry {
        Kind kind;
        std::uint32_t index;  // into the list of its kind
        Collider* collider;
        int layer;
        Vec3 low;
        Vec3 high;
        std::uint32_t lastSweep = 0;  // the sweep that tested it last
    };
    struct Cell {
        std::uint64_t key = 0;
        std::uint32_t first = 0;  // into cellEntries_
        std::uint32_t count = 0;  // 0: an empty slot
    };

    void addEntry(Kind kind, std::uint32_t index, Collider& collider, int layer, Vec3 low,
                  Vec3 high);
    void cellRange(Vec3 low, Vec3 high, glm::ivec3& from, glm::ivec3& to) const;
    const Cell* findCell(std::uint64_t key) const;
    bool holds(const Entry& entry, Vec3 point) const;
    bool test(Entry& entry, const RaySegment& segment, Vec3 low, Vec3 high, LayerMask layers,
              Hit& hit);

    float cellSize_;
    std::vector<SphereShape> spheres_;
    std::vector<BoxShape> boxes_;
    std::vector<CapsuleShape> capsules_;
    std::vector<TriangleShape> triangles_;
    std::vector<Entry> entries_;
    // Entries too large to bin are tested by every sweep.
    std::vector<std::uint32_t> large_;
    // (cell key, entry) pairs, sorted by key; then the open-addressing table of cells.
    std::vector<std::pair<std::uint64_t, std::uint32_t>> binned_;
    std::vector<std::uint32_t> cellEntries_;
    std::vector<Cell> cells_;
    std::uint32_t sweepCount_ = 0;
};

}  // namespace engine
