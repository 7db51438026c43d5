#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <vector>

namespace app {

// A rectangle in window pixels, origin at the top-left, y down.
struct PixelRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 size() const { return max - min; }
    bool contains(glm::vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x < max.x && p.y < max.y;
    }
    PixelRect intersect(const PixelRect& other) const;
};

struct UiVertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 colour;
};

// What one draw call covers: a texture (0 = plain colour), an optional scissor and a vertex range.
struct UiBatch {
    unsigned texture = 0;
    std::optional<PixelRect> clip;
    std::uint32_t firstVertex = 0;
    std::uint32_t vertexCount = 0;
};

// Textured and coloured rectangles in drawing order, grouped into as few batches as the
// texture and clip changes allow. Everything the 2D layer draws goes through here.
class UiDrawList {
  public:
    void clear();

    // A rectangle filled with `colour`, or with `texture` (sampled over `uvRect` and tinted).
    void addRect(const PixelRect& rect, glm::vec4 colour, unsigned texture = 0,
                 const PixelRect& uvRect = {{0.0f, 0.0f}, {1.0f, 1.0f}});
    // Triangles (three vertices each) with one texture (0 = plain colour).
    void addTriangles(const std::vector<UiVertex>& vertices, unsigned texture = 0);
    // A frame of `thickness` pixels just inside `rect`.
    void addOutline(const PixelRect& rect, glm::vec4 colour, float thickness);

    // Restricts what follows to `rect` (within the clip already in force) until popClip().
    void pushClip(const PixelRect& rect);
    void popClip();

    const std::vector<UiVertex>& vertices() const { return vertices_; }
    const std::vector<UiBatch>& batches() const { return batches_; }

  private:
    UiBatch& batchFor(unsigned texture);

    std::vector<UiVertex> vertices_;
    std::vector<UiBatch> batches_;
    std::vector<PixelRect> clips_;
};

}  // namespace app
