/*
 * Finds the shapes that a segment enters or that hold a point, by hashing space into cubic cells.
 * add() files a shape by kind and records an entry with its bounds; build() sorts (cell, entry)
 * pairs and indexes the runs in an open-addressed table; sweep() and enclosing() look cells up
 * there and run the exact shape tests. The order is clear(), add(), build(), then queries, as the
 * table knows only what the last build() saw. Colliders are held by pointer and must outlive their
 * use in queries.
 */
#include "engine/particles/shape_grid.h"

#include "engine/physics/collider.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace engine {

namespace {

// A shape covering more cells than this is tested by every sweep instead of being binned.
constexpr std::int64_t kMostCellsPerShape = 1024;
// A sweep spanning more cells than this tests every shape instead of visiting its cells.
constexpr std::int64_t kMostCellsPerSweep = 256;
// Moves signed cell coordinates into 21 unsigned bits: -1048576 becomes 0 and 1048575 becomes
// 2097151. Cells beyond that wrap onto other keys, which only adds candidates, since the bounds
// and shape tests still decide.
constexpr int kCellBias = 1 << 20;

std::uint64_t cellKey(int x, int y, int z) {
    const auto part = [](int v) {
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(v + kCellBias) & 0x1FFFFFu);
    };
    return part(x) << 42 | part(y) << 21 | part(z);
}

// Multiplies and keeps the top bits, which spreads neighbouring cells. The capacity must be a
// power of two above 1: 16 gives a shift of 60 and slots 0 to 15, while 1 would shift by 64, which
// is undefined.
std::uint64_t slotOf(std::uint64_t key, std::size_t capacity) {
    return (key * 0x9E3779B97F4A7C15ull) >> (64 - std::countr_zero(capacity));
}

// Both corners count: (0, 0, 0) to (1, 0, 2) is 2 * 1 * 3 = 6 cells. Widened before subtracting,
// so that corners far apart do not overflow int.
std::int64_t cellCount(glm::ivec3 from, glm::ivec3 to) {
    const glm::i64vec3 span = glm::i64vec3(to) - glm::i64vec3(from) + std::int64_t{1};
    return span.x * span.y * span.z;
}

// Touching boxes count as overlapping, so the flat bounds of a triangle and a single point passed
// as both corners work.
bool overlaps(Vec3 lowA, Vec3 highA, Vec3 lowB, Vec3 highB) {
    return glm::all(glm::lessThanEqual(lowA, highB)) && glm::all(glm::lessThanEqual(lowB, highA));
}

}  // namespace

void ShapeGrid::clear() {
    spheres_.clear();
    boxes_.clear();
    capsules_.clear();
    triangles_.clear();
    entries_.clear();
    large_.clear();
    binned_.clear();
    cellEntries_.clear();
    cells_.clear();
}

// The index is read before the push, so it is the place the shape is about to take; the other
// overloads depend on the same order.
void ShapeGrid::add(const SphereShape& shape, Collider& collider, int layer) {
    const Vec3 r{shape.radius};
    addEntry(Kind::Sphere, static_cast<std::uint32_t>(spheres_.size()), collider, layer,
             shape.center - r, shape.center + r);
    spheres_.push_back(shape);
}

void ShapeGrid::add(const BoxShape& shape, Collider& collider, int layer) {
    // Gives the half extents along the world axes: a cube of half size 1 turned 45 degrees about z
    // needs 0.707 + 0.707 = 1.414 along x.
    const glm::mat3 absolute{glm::abs(shape.axes[0]), glm::abs(shape.axes[1]),
                             glm::abs(shape.axes[2])};
    const Vec3 extent = absolute * shape.halfExtents;
    addEntry(Kind::Box, static_cast<std::uint32_t>(boxes_.size()), collider, layer,
             shape.center - extent, shape.center + extent);
    boxes_.push_back(shape);
}

void ShapeGrid::add(const CapsuleShape& shape, Collider& collider, int layer) {
    const Vec3 r{shape.radius};
    addEntry(Kind::Capsule, static_cast<std::uint32_t>(capsules_.size()), collider, layer,
             glm::min(shape.bottom, shape.top) - r, glm::max(shape.bottom, shape.top) + r);
    capsules_.push_back(shape);
}

void ShapeGrid::add(const TriangleShape& shape, Collider& collider, int layer) {
    addEntry(Kind::Triangle, static_cast<std::uint32_t>(triangles_.size()), collider, layer,
             glm::min(shape.a, glm::min(shape.b, shape.c)),
             glm::max(shape.a, glm::max(shape.b, shape.c)));
    triangles_.push_back(shape);
}

void ShapeGrid::addEntry(Kind kind, std::uint32_t index, Collider& collider, int layer, Vec3 low,
                         Vec3 high) {
    entries_.push_back({kind, index, &collider, layer, low, high});
}

void ShapeGrid::cellRange(Vec3 low, Vec3 high, glm::ivec3& from, glm::ivec3& to) const {
    // Floor and not truncation, for negative positions: -0.25 cell sizes belongs to cell -1,
    // whereas truncating would merge it into cell 0.
    from = glm::ivec3(glm::floor(low / cellSize_));
    to = glm::ivec3(glm::floor(high / cellSize_));
}

void ShapeGrid::build() {
    binned_.clear();
    large_.clear();
    for (std::uint32_t i = 0; i < entries_.size(); ++i) {
        glm::ivec3 from;
        glm::ivec3 to;
        cellRange(entries_[i].low, entries_[i].high, from, to);
        if (cellCount(from, to) > kMostCellsPerShape) {
            large_.push_back(i);
            continue;
        }
        for (int x = from.x; x <= to.x; ++x) {
            for (int y = from.y; y <= to.y; ++y) {
                for (int z = from.z; z <= to.z; ++z)
                    binned_.emplace_back(cellKey(x, y, z), i);
            }
        }
    }
    // Sorting puts the entries of one cell side by side: keys A, A, B become the runs (first 0,
    // count 2) and (first 2, count 1).
    std::sort(binned_.begin(), binned_.end());
    cellEntries_.resize(binned_.size());
    std::size_t distinct = 0;
    for (std::size_t i = 0; i < binned_.size(); ++i) {
        cellEntries_[i] = binned_[i].second;
        if (i == 0 || binned_[i].first != binned_[i - 1].first) ++distinct;
    }
    // At least twice the distinct cells, so half the slots stay empty and the probing here and in
    // findCell() ends: 20 cells ask for 40 slots and get 64.
    cells_.assign(std::bit_ceil(std::max<std::size_t>(2 * distinct, 16)), Cell{});
    for (std::size_t i = 0; i < binned_.size();) {
        std::size_t end = i;
        while (end < binned_.size() && binned_[end].first == binned_[i].first)
            ++end;
        std::size_t slot = slotOf(binned_[i].first, cells_.size());
        while (cells_[slot].count != 0)
            slot = (slot + 1) & (cells_.size() - 1);
        cells_[slot] = {binned_[i].first, static_cast<std::uint32_t>(i),
                        static_cast<std::uint32_t>(end - i)};
        i = end;
    }
}

const ShapeGrid::Cell* ShapeGrid::findCell(std::uint64_t key) const {
    if (cells_.empty()) return nullptr;
    for (std::size_t slot = slotOf(key, cells_.size());; slot = (slot + 1) & (cells_.size() - 1)) {
        const Cell& cell = cells_[slot];
        if (cell.count == 0) return nullptr;
        if (cell.key == key) return &cell;
    }
}

bool ShapeGrid::test(Entry& entry, const RaySegment& segment, Vec3 low, Vec3 high, LayerMask layers,
                     Hit& hit) {
    // A shape binned in several cells is tested once per sweep. The stamp is set even for a miss,
    // as the segment only gets shorter and could not hit it later.
    if (entry.lastSweep == sweepCount_) return false;
    entry.lastSweep = sweepCount_;
    if (!inMask(entry.layer, layers) || !overlaps(low, high, entry.low, entry.high)) return false;
    ShapeHit found;
    bool entered = false;
    switch (entry.kind) {
        case Kind::Sphere:
            entered = spheres_[entry.index].raycast(segment, found);
            break;
        case Kind::Box:
            entered = boxes_[entry.index].raycast(segment, found);
            break;
        case Kind::Capsule:
            entered = capsules_[entry.index].raycast(segment, found);
            break;
        case Kind::Triangle:
            entered = triangles_[entry.index].raycast(segment, found);
            break;
    }
    if (!entered) return false;
    hit = {found, entry.collider};
    return true;
}

bool ShapeGrid::holds(const Entry& entry, Vec3 point) const {
    switch (entry.kind) {
        case Kind::Sphere:
            return spheres_[entry.index].contains(point);
        case Kind::Box:
            return boxes_[entry.index].contains(point);
        case Kind::Capsule:
            return capsules_[entry.index].contains(point);
        case Kind::Triangle:
            return false;  // a surface has no inside
    }
    return false;
}

bool ShapeGrid::enclosing(Vec3 point, Vec3 facing, LayerMask layers, const RigidBody* except,
                          Hit& hit) {
    const auto encloses = [&](const Entry& entry) {
        if (!inMask(entry.layer, layers) || !overlaps(point, point, entry.low, entry.high))
            return false;
        if (except != nullptr && entry.collider->attachedRigidbody() == except) return false;
        if (!holds(entry, point) || !entry.collider->isActiveAndEnabled()) return false;
        hit = {{0.0f, facing}, entry.collider};
        return true;
    };
    for (std::uint32_t index : large_)
        if (encloses(entries_[index])) return true;
    glm::ivec3 cell;
    glm::ivec3 same;
    cellRange(point, point, cell, same);
    // A point lies in one cell, and a binned shape is listed in every cell its bounds touch, so
    // this cell and the large shapes are enough.
    const Cell* found = findCell(cellKey(cell.x, cell.y, cell.z));
    if (!found) return false;
    for (std::uint32_t i = found->first; i < found->first + found->count; ++i)
        if (encloses(entries_[cellEntries_[i]])) return true;
    return false;
}

bool ShapeGrid::sweep(const RaySegment& segment, LayerMask layers, Hit& hit) {
    if (entries_.empty()) return false;
    // After the counter wraps, an old stamp could equal a new count and hide its shape, so the
    // stamps go back to 0 and counting resumes at 1.
    if (++sweepCount_ == 0) {
        for (Entry& e : entries_)
            e.lastSweep = 0;
        sweepCount_ = 1;
    }
    const Vec3 end = segment.origin + segment.direction * segment.length;
    const Vec3 low = glm::min(segment.origin, end);
    const Vec3 high = glm::max(segment.origin, end);
    // Each hit shortens the segment, so later shapes must be nearer to count.
    RaySegment rest = segment;
    bool found = false;
    const auto consider = [&](std::uint32_t index) {
        if (test(entries_[index], rest, low, high, layers, hit)) {
            rest.length = hit.shape.distance;
            found = true;
        }
    };
    for (std::uint32_t index : large_)
        consider(index);
    glm::ivec3 from;
    glm::ivec3 to;
    cellRange(low, high, from, to);
    // The cells are those of the segment's bounding box, not a walk along its line: 5 x 5 x 5 is
    // 125 lookups, while 7 x 7 x 7 is 343 and over the limit. The large shapes come up again in
    // the loop over all entries, but their stamps skip them.
    if (cellCount(from, to) > kMostCellsPerSweep) {
        for (std::uint32_t index = 0; index < entries_.size(); ++index)
            consider(index);
        return found;
    }
    for (int x = from.x; x <= to.x; ++x) {
        for (int y = from.y; y <= to.y; ++y) {
            for (int z = from.z; z <= to.z; ++z) {
                const Cell* cell = findCell(cellKey(x, y, z));
                if (!cell) continue;
                for (std::uint32_t i = cell->first; i < cell->first + cell->count; ++i)
                    consider(cellEntries_[i]);
            }
        }
    }
    return found;
}

}  // namespace engine
