/*
 * Rasterises a glyph the first time it is asked for, packs it into the newest texture page and
 * remembers the result. Pages fill in horizontal shelves from left to right, then downwards, and
 * earlier pages are not revisited. Cached entries hold texture names, so pages and cache have to
 * be dropped together.
 */
#include "app/text/glyph_atlas.h"

#include <stdexcept>
#include <string>

namespace app {
namespace {

constexpr int kPadding = 1;

// The character takes bits 0 to 31, bold bit 32 and the size the bits from 33 up, so the fields
// cannot overlap.
std::uint64_t keyOf(char32_t code, bool bold, int pixelSize) {
    return (static_cast<std::uint64_t>(pixelSize) << 33) |
           (static_cast<std::uint64_t>(bold) << 32) | code;
}

}  // namespace

GlyphAtlas::GlyphAtlas(const FontFamily& fonts, int pageSize)
    : fonts_(fonts), pageSize_(pageSize) {}

void GlyphAtlas::addPage() {
    Page page;
    page.texture = makeTexture();
    glBindTexture(GL_TEXTURE_2D, page.texture.id());
    // Zero texels in the gaps keep linear filtering at a glyph's edge from picking up stray
    // coverage.
    std::vector<std::uint8_t> empty(static_cast<size_t>(pageSize_) * pageSize_, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, pageSize_, pageSize_, 0, GL_RED, GL_UNSIGNED_BYTE,
                 empty.data());
    setTextureSampling(GL_LINEAR, GL_LINEAR);
    const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    pages_.push_back(std::move(page));
}

AtlasGlyph GlyphAtlas::place(const GlyphBitmap& bitmap) {
    AtlasGlyph out;
    out.offset = {static_cast<float>(bitmap.left), -static_cast<float>(bitmap.top)};
    out.size = {static_cast<float>(bitmap.width), static_cast<float>(bitmap.height)};
    if (bitmap.width == 0 || bitmap.height == 0) return out;
    // Rejected before packing, so whatever passes fits on a fresh page; a 1024 page takes glyphs
    // up to 1022 pixels a side.
    if (bitmap.width + 2 * kPadding > pageSize_ || bitmap.height + 2 * kPadding > pageSize_) {
        throw std::runtime_error(
            "glyph of " + std::to_string(bitmap.width) + "x" + std::to_string(bitmap.height) +
            " pixels does not fit an atlas page of " + std::to_string(pageSize_));
    }
    if (pages_.empty()) addPage();
    Page* page = &pages_.back();
    if (page->cursorX + bitmap.width + kPadding > pageSize_) {
        page->shelfY += page->shelfHeight;
        page->shelfHeight = 0;
        page->cursorX = 0;
    }
    // This also catches a glyph taller than the rest of its shelf. addPage may move the vector's
    // storage, so the pointer is fetched again.
    if (page->shelfY + bitmap.height + kPadding > pageSize_) {
        addPage();
        page = &pages_.back();
    }
    int x = page->cursorX + kPadding;
    int y = page->shelfY + kPadding;
    glBindTexture(GL_TEXTURE_2D, page->texture.id());
    // Coverage rows are tightly packed, whereas the default alignment of 4 would expect a 5 pixel
    // row to occupy 8 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, bitmap.width, bitmap.height, GL_RED, GL_UNSIGNED_BYTE,
                    bitmap.coverage.data());
    // A 10x12 glyph on a new page lands at (1, 1) and leaves cursorX 11 and shelfHeight 13, so its
    // neighbour starts at x 12 and the next shelf's glyphs at y 14.
    page->cursorX = x + bitmap.width;
    page->shelfHeight = std::max(page->shelfHeight, bitmap.height + kPadding);

    const auto scale = 1.0f / static_cast<float>(pageSize_);
    out.texture = page->texture.id();
    out.uv = {glm::vec2(x, y) * scale, glm::vec2(x + bitmap.width, y + bitmap.height) * scale};
    return out;
}

const AtlasGlyph& GlyphAtlas::glyph(char32_t code, bool bold, int pixelSize) {
    std::uint64_t key = keyOf(code, bold, pixelSize);
    auto found = glyphs_.find(key);
    if (found != glyphs_.end()) return found->second;
    AtlasGlyph placed = place(fonts_.face(bold).rasterise(code, pixelSize));
    // The reference survives later insertions but not a trim that drops the pages.
    return glyphs_.emplace(key, placed).first->second;
}

void GlyphAtlas::trim(size_t maxPages) {
    if (pages_.size() <= maxPages) return;
    pages_.clear();
    glyphs_.clear();
}

}  // namespace app
