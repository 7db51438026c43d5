/*
 * Builds a checked list of sprites from a JSON document. The loader passes each array entry to a
 * reader, which fills one record with the help of the shape and colour parsers, and the finished
 * list goes to the constructor, which refuses empty and repeated names. A bad entry throws, so a
 * partly read catalogue is not returned.
 */
#include "engine/ui/sprite_catalog.h"

#include "engine/platform/json_file.h"

#include <fmt/core.h>

#include <array>
#include <charconv>
#include <set>
#include <stdexcept>

namespace engine::ui {

namespace {

// Names match exactly, including case. A new shape needs a row here, a larger array size and a
// mention in the error text of shapeNamed.
constexpr std::array<std::pair<std::string_view, SpriteShape>, 7> kShapes{{
    {"box", SpriteShape::Box},
    {"rounded", SpriteShape::Rounded},
    {"circle", SpriteShape::Circle},
    {"ring", SpriteShape::Ring},
    {"hexagon", SpriteShape::Hexagon},
    {"diamond", SpriteShape::Diamond},
    {"triangle", SpriteShape::Triangle},
}};

SpriteShape shapeNamed(std::string_view name) {
    for (const auto& [known, shape] : kShapes) {
        if (known == name) return shape;
    }
    throw std::invalid_argument(fmt::format(
        "shape \"{}\" is not one of box, rounded, circle, ring, hexagon, diamond, triangle", name));
}

SpriteInfo readSprite(const nlohmann::json& entry, std::size_t index) {
    // The error gives the array position, since there is no name to show yet.
    if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string())
        throw std::invalid_argument(fmt::format("sprite {} has no text \"name\"", index));
    SpriteInfo sprite;
    sprite.name = entry["name"].get<std::string>();
    // A missing key reads as empty text, while a key of another type throws. Empty counts as unset
    // below, so "shape": "" keeps the default box.
    const auto optionalText = [&](const char* key) -> std::string {
        if (!entry.contains(key)) return {};
        if (!entry[key].is_string())
            throw std::invalid_argument(
                fmt::format("sprite \"{}\": \"{}\" is not text", sprite.name, key));
        return entry[key].get<std::string>();
    };
    try {
        if (const std::string shape = optionalText("shape"); !shape.empty())
            sprite.shape = shapeNamed(shape);
        if (const std::string color = optionalText("color"); !color.empty())
            sprite.color = parseColor(color);
    } catch (const std::invalid_argument& e) {
        // The parsers know only the text they were given, so the sprite's name is added here.
        throw std::invalid_argument(fmt::format("sprite \"{}\": {}", sprite.name, e.what()));
    }
    sprite.glyph = optionalText("glyph");
    sprite.file = optionalText("file");
    // The test looks at the text alone: ".." is refused wherever it stands, even in "a..b.png",
    // and so is a leading slash.
    if (sprite.file.find("..") != std::string::npos ||
        (!sprite.file.empty() && sprite.file.front() == '/'))
        throw std::invalid_argument(fmt::format(
            "sprite \"{}\": file \"{}\" must lie beside the catalogue", sprite.name, sprite.file));
    return sprite;
}

}  // namespace

Vec4 parseColor(std::string_view text) {
    const bool shaped = (text.size() == 7 || text.size() == 9) && text.front() == '#';
    // Starts as opaque white, so the short form, which has no alpha digits, keeps alpha 1.
    Vec4 color{1.0f};
    // Channel n takes the two digits at 1 + 2n. With 7 characters the loop ends after channel 2,
    // with 9 after channel 3.
    for (std::size_t channel = 0; shaped && channel * 2 + 1 < text.size(); ++channel) {
        unsigned value = 0;
        const char* first = text.data() + 1 + channel * 2;
        const auto [end, error] = std::from_chars(first, first + 2, value, 16);
        // The parser stops at the first character that is not a hex digit, so "1G" succeeds with
        // one digit read; comparing the end refuses it.
        if (error != std::errc() || end != first + 2)
            throw std::invalid_argument(
                fmt::format("colour \"{}\" is not #RRGGBB or #RRGGBBAA", text));
        // FF becomes 1, and 80 becomes 128 / 255, about 0.502.
        color[static_cast<int>(channel)] = static_cast<float>(value) / 255.0f;
    }
    if (!shaped)
        throw std::invalid_argument(fmt::format("colour \"{}\" is not #RRGGBB or #RRGGBBAA", text));
    return color;
}

SpriteCatalog::SpriteCatalog(std::vector<SpriteInfo> sprites) : sprites_(std::move(sprites)) {
    std::set<std::string, std::less<>> seen;
    for (const SpriteInfo& sprite : sprites_) {
        if (sprite.name.empty()) throw std::invalid_argument("sprite with an empty name");
        // insert reports false for a name already seen. Unique names mean that the first match in
        // find() is the only one.
        if (!seen.insert(sprite.name).second)
            throw std::invalid_argument(fmt::format("sprite \"{}\" is listed twice", sprite.name));
    }
}

SpriteCatalog SpriteCatalog::load(const std::filesystem::path& file) {
    return readJsonFile(file, "sprite catalogue", [](const nlohmann::json& document) {
        if (!document.is_object() || !document.contains("sprites") ||
            !document["sprites"].is_array())
            throw std::invalid_argument("expected an object with a \"sprites\" array");
        std::vector<SpriteInfo> sprites;
        for (std::size_t i = 0; i < document["sprites"].size(); ++i)
            sprites.push_back(readSprite(document["sprites"][i], i));
        return SpriteCatalog(std::move(sprites));
    });
}

const SpriteInfo* SpriteCatalog::find(std::string_view name) const {
    // The result points into the catalogue's own list, so it must not outlive the catalogue. An
    // unknown name gives nullptr.
    for (const SpriteInfo& sprite : sprites_) {
        if (sprite.name == name) return &sprite;
    }
    return nullptr;
}

}  // namespace engine::ui
