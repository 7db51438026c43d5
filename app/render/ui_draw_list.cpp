/*
 * Collects triangles into one vertex array and records which stretch of it each draw call covers.
 * The add methods ask batchFor for a batch with the wanted texture and the current clip, append
 * their vertices and then raise that batch's count. Clips form a stack whose top is already the
 * intersection of the ones below it.
 */
#include "app/render/ui_draw_list.h"

#include <glm/common.hpp>

namespace app {

PixelRect PixelRect::intersect(const PixelRect& other) const {
    PixelRect out{glm::max(min, other.min), glm::min(max, other.max)};
    // Disjoint rectangles give an empty result instead of a negative size: 0..10 with 20..30
    // yields min 20, max 10, which becomes 20..20.
    out.max = glm::max(out.max, out.min);
    return out;
}

void UiDrawList::clear() {
    vertices_.clear();
    batches_.clear();
    clips_.clear();
}

UiBatch& UiDrawList::batchFor(unsigned texture) {
    std::optional<PixelRect> clip;
    if (!clips_.empty()) clip = clips_.back();
    bool sameClip = false;
    if (!batches_.empty()) {
        const auto& last = batches_.back().clip;
        sameClip = last.has_value() == clip.has_value() &&
                   (!clip || (last->min == clip->min && last->max == clip->max));
    }
    if (batches_.empty() || batches_.back().texture != texture || !sameClip) {
        // A new batch starts at the current end of vertices_, so callers must fetch the batch
        // before they insert. The returned reference lasts until the next batch is added.
        batches_.push_back(UiBatch{texture, clip, static_cast<std::uint32_t>(vertices_.size()), 0});
    }
    return batches_.back();
}

void UiDrawList::addRect(const PixelRect& rect, glm::vec4 colour, unsigned texture,
                         const PixelRect& uvRect) {
    if (colour.a <= 0.0f || rect.max.x <= rect.min.x || rect.max.y <= rect.min.y) return;
    if (!clips_.empty()) {
        const PixelRect& clip = clips_.back();
        if (rect.max.x <= clip.min.x || rect.min.x >= clip.max.x || rect.max.y <= clip.min.y ||
            rect.min.y >= clip.max.y) {
            return;
        }
    }
    UiBatch& batch = batchFor(texture);
    const UiVertex topLeft{rect.min, uvRect.min, colour};
    const UiVertex topRight{{rect.max.x, rect.min.y}, {uvRect.max.x, uvRect.min.y}, colour};
    const UiVertex bottomRight{rect.max, uvRect.max, colour};
    const UiVertex bottomLeft{{rect.min.x, rect.max.y}, {uvRect.min.x, uvRect.max.y}, colour};
    vertices_.insert(vertices_.end(),
                     {topLeft, topRight, bottomRight, topLeft, bottomRight, bottomLeft});
    batch.vertexCount += 6;
}

void UiDrawList::addTriangles(const std::vector<UiVertex>& vertices, unsigned texture) {
    if (vertices.empty()) return;
    UiBatch& batch = batchFor(texture);
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    batch.vertexCount += static_cast<std::uint32_t>(vertices.size());
}

void UiDrawList::addOutline(const PixelRect& rect, glm::vec4 colour, float thickness) {
    const float t = thickness;
    // Top and bottom span the full width and the sides fit between them, so translucent corners
    // are not blended twice. A 10x10 frame of thickness 1 gets 1x8 sides.
    addRect({rect.min, {rect.max.x, rect.min.y + t}}, colour);
    addRect({{rect.min.x, rect.max.y - t}, rect.max}, colour);
    addRect({{rect.min.x, rect.min.y + t}, {rect.min.x + t, rect.max.y - t}}, colour);
    addRect({{rect.max.x - t, rect.min.y + t}, {rect.max.x, rect.max.y - t}}, colour);
}

void UiDrawList::pushClip(const PixelRect& rect) {
    clips_.push_back(clips_.empty() ? rect : clips_.back().intersect(rect));
}

void UiDrawList::popClip() {
    if (!clips_.empty()) clips_.pop_back();
}

}  // namespace app
