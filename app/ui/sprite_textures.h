#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <string>

#include "app/render/gl_handles.h"
#include "engine/ui/sprite_catalog.h"

namespace app {

// The textures sprites are drawn with: one white soft-edged texture per flat shape (tinted by
// the sprite's and the image's colour), and the PNG pictures that sprites name, loaded once
// from beside the sprite catalogue. A picture that cannot be loaded is logged once and drawn
// as the sprite's shape instead.
class SpriteTextures {
  public:
    explicit SpriteTextures(std::filesystem::path pictureFolder = {});

    // 0 for a box (a plain fill).
    unsigned shape(engine::ui::SpriteShape shape) const;
    // The sprite's picture, or 0 when it names none or it failed to load.
    unsigned picture(const engine::ui::SpriteInfo& sprite);

  private:
    std::array<GlTexture, 7> shapes_;
    std::filesystem::path pictureFolder_;
    std::map<std::string, GlTexture, std::less<>> pictures_;
};

}  // namespace app
