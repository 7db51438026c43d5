#pragma once
// SpriteCatalog: the named pictures Image widgets show (assets/sprites/sprites.json): icons of
// items, protocols and currencies, control pictures. A sprite is drawn by the renderer as a
// flat shape in a colour with an optional glyph on it, or from a PNG file beside the catalogue
// when one is named. Image::sprite holds these names.
//
// File format: {"sprites": [{"name": "protocol_0", "shape": "hexagon", "color": "#3A7BFF",
//                            "glyph": "P"}, {"name": "logo", "file": "logo.png"}, ...]}

#include "engine/math/math.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

enum class SpriteShape { Box, Rounded, Circle, Ring, Hexagon, Diamond, Triangle };

struct SpriteInfo {
    std::string name;
    SpriteShape shape = SpriteShape::Box;
    Vec4 color{1.0f};
    // A few characters drawn on the shape (may be empty).
    std::string glyph;
    // A picture beside the catalogue that replaces the shape (empty: none).
    std::string file;
};

// "#RRGGBB" or "#RRGGBBAA" -> colour with channels 0 .. 1. Throws std::invalid_argument naming
// the text when it is not one of those forms.
Vec4 parseColor(std::string_view text);

class SpriteCatalog {
  public:
    SpriteCatalog() = default;
    // Throws std::invalid_argument for an empty or repeated name, naming the sprite.
    explicit SpriteCatalog(std::vector<SpriteInfo> sprites);
    // Throws std::runtime_error naming the file, the sprite and what is wrong (unreadable, not
    // JSON, a missing or mistyped field, an unknown shape, a bad colour, a repeated name).
    static SpriteCatalog load(const std::filesystem::path& file);

    const SpriteInfo* find(std::string_view name) const;
    const std::vector<SpriteInfo>& sprites() const { return sprites_; }

  private:
    std::vector<SpriteInfo> sprites_;
};

}  // namespace engine::ui
