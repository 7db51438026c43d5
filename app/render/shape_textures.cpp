/*
 * Builds two white 128x128 textures whose alpha is computed from each texel's distance to the
 * centre. The constructor hands makeRound one coverage function per shape, and the result is
 * uploaded with mipmaps.
 */
#include "app/render/shape_textures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace app {
namespace {

constexpr int kSize = 128;

// Coverage from the distance to the centre (in texels), as RGBA white with that alpha.
template <typename Coverage>
GlTexture makeRound(Coverage coverage) {
    // Every byte starts at 255 and the loop overwrites just the alpha, so filtering at the edge
    // never mixes in a dark colour.
    std::vector<std::uint8_t> pixels(static_cast<size_t>(kSize) * kSize * 4, 255);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            float dx = static_cast<float>(x) + 0.5f - kSize / 2.0f;
            float dy = static_cast<float>(y) + 0.5f - kSize / 2.0f;
            float alpha = std::clamp(coverage(std::sqrt(dx * dx + dy * dy)), 0.0f, 1.0f);
            pixels[(static_cast<size_t>(y) * kSize + static_cast<size_t>(x)) * 4 + 3] =
                static_cast<std::uint8_t>(std::lround(alpha * 255.0f));
        }
    }
    GlTexture texture = makeTexture();
    glBindTexture(GL_TEXTURE_2D, texture.id());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
    setTextureSampling(GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR);
    glGenerateMipmap(GL_TEXTURE_2D);
    return texture;
}

}  // namespace

ShapeTextures::ShapeTextures()
    : disc_(makeRound([](float r) { return kSize / 2.0f - 1.0f - r; })),
      ring_(makeRound([](float r) {
          // The smaller distance to the two edges gives the coverage: with outer 63 and width 6.4,
          // it is opaque from r = 57.6 to 62 and gone at 56.6 and 63.
          const float outer = kSize / 2.0f - 1.0f;
          const float width = kSize * 0.05f;
          return std::min(outer - r, r - (outer - width));
      })) {}

}  // namespace app
