/*
 * Makes and keeps the textures that sprites are drawn with. Shape textures are computed from
 * distance functions when the object is constructed, while pictures are read from PNG files on
 * first request and cached by sprite name. Both paths create OpenGL textures, so a context must be
 * current during construction and whenever a picture may be loaded. An id of 0 from the picture
 * lookup tells the caller to fall back to the shape.
 */
#include "app/ui/sprite_textures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "app/platform/png_file.h"
#include "engine/platform/log.h"

namespace app {
namespace {

using engine::ui::SpriteShape;

constexpr int kSize = 128;
// One texel of the [-1, 1] square, for soft edges.
constexpr float kTexel = 2.0f / kSize;

// Signed distance (negative inside) of each shape in the [-1, 1] square, y up.
float distanceTo(SpriteShape shape, float x, float y) {
    float ax = std::abs(x), ay = std::abs(y);
    switch (shape) {
        case SpriteShape::Box:
            return std::max(ax, ay) - 1.0f;
        case SpriteShape::Rounded: {
            // A square of half-width 0.7 grown by a radius of 0.28 puts the straight sides at
            // 0.98. The first term measures outside the inner square and the second inside it, and
            // one of them is always zero.
            float qx = std::max(ax - 0.7f, 0.0f), qy = std::max(ay - 0.7f, 0.0f);
            return std::sqrt(qx * qx + qy * qy) + std::min(std::max(ax - 0.7f, ay - 0.7f), 0.0f) -
                   0.28f;
        }
        case SpriteShape::Circle:
            // Stopping at 0.98 leaves a margin wider than one texel, so the soft edge fits inside
            // the texture.
            return std::sqrt(x * x + y * y) - 0.98f;
        case SpriteShape::Ring:
            // The band runs from radius 0.73 to 0.97.
            return std::abs(std::sqrt(x * x + y * y) - 0.85f) - 0.12f;
        case SpriteShape::Hexagon:  // pointy top
            return std::max(ax * 0.8660254f + ay * 0.5f, ay) - 0.96f;
        case SpriteShape::Diamond:
            return (ax + ay) * 0.70710678f - 0.69f;
        case SpriteShape::Triangle:  // pointing up
            return std::max(y * -1.0f - 0.8f, (ax * 0.894427f + y * 0.447214f) - 0.45f);
    }
    // A value outside the cases counts as far outside, which leaves the texture fully transparent.
    return 1.0f;
}

GlTexture makeShape(SpriteShape shape) {
    // Every channel starts at 255 and only alpha is rewritten, so the colour stays white under the
    // soft edges and tinting works by multiplication.
    std::vector<std::uint8_t> pixels(static_cast<size_t>(kSize) * kSize * 4, 255);
    for (int row = 0; row < kSize; ++row) {
        for (int column = 0; column < kSize; ++column) {
            float x = (static_cast<float>(column) + 0.5f) * kTexel - 1.0f;
            // Row 0 is the top of the shape, matching v = 0 at the top of the drawn rectangle.
            float y = 1.0f - (static_cast<float>(row) + 0.5f) * kTexel;
            // Alpha ramps over one texel centred on the outline: a sample on the outline gets 0.5,
            // one half a texel inside gets 1, and one half a texel outside gets 0.
            float coverage = std::clamp(0.5f - distanceTo(shape, x, y) / kTexel, 0.0f, 1.0f);
            pixels[(static_cast<size_t>(row) * kSize + static_cast<size_t>(column)) * 4 + 3] =
                static_cast<std::uint8_t>(std::lround(coverage * 255.0f));
        }
    }
    GlTexture texture = makeTexture();
    glBindTexture(GL_TEXTURE_2D, texture.id());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
    setTextureSampling(GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR);
    // The minifying filter reads mipmaps, so the texture would be incomplete without them; they
    // must be made after the upload.
    glGenerateMipmap(GL_TEXTURE_2D);
    return texture;
}

}  // namespace

SpriteTextures::SpriteTextures(std::filesystem::path pictureFolder)
    : pictureFolder_(std::move(pictureFolder)) {
    // The array's size must match the shape enumeration, since each index is cast to a shape.
    // Index 0 keeps its default texture and gets no image.
    for (int shape = 1; shape < static_cast<int>(shapes_.size()); ++shape) {
        shapes_[static_cast<size_t>(shape)] = makeShape(static_cast<SpriteShape>(shape));
    }
}

unsigned SpriteTextures::shape(SpriteShape shape) const {
    return shapes_[static_cast<size_t>(shape)].id();
}

unsigned SpriteTextures::picture(const engine::ui::SpriteInfo& sprite) {
    if (sprite.file.empty()) return 0;
    auto found = pictures_.find(sprite.name);
    if (found != pictures_.end()) return found->second.id();
    GlTexture texture;
    try {
        Image image = readPng((pictureFolder_ / sprite.file).string());
        texture = makeTexture();
        glBindTexture(GL_TEXTURE_2D, texture.id());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, image.rgba.data());
        setTextureSampling(GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR);
        glGenerateMipmap(GL_TEXTURE_2D);
    } catch (const std::exception& error) {
        engine::log::warning("sprite '{}' is drawn as its shape: {}", sprite.name, error.what());
    }
    // A failed load is stored as well, as an empty texture, so later calls neither read the file
    // nor log again.
    return pictures_.emplace(sprite.name, std::move(texture)).first->second.id();
}

}  // namespace app
