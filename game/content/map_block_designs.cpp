/*
 * Reads the map block file into a mapBlockDesigns value: navigation settings, the exit's look and
 * a list of named blocks made of coloured boxes, points and optional parts. Loading walks the JSON
 * from the root and hands each node to a small reader that returns a filled struct. Box readers
 * also take the palette, because a box names its colour instead of spelling it out. The lookup by
 * name also serves loading, to reject duplicates.
 */
#include "game/content/map_block_designs.h"

#include <stdexcept>

#include "game/content/content_file.h"

namespace game {
namespace {

// Block spaces are small; anything beyond this is a typing error.
constexpr float kReach = 1000.0f;

engine::Vec3 pointOf(const ContentNode& v) {
    return {v.number("x", -kReach, kReach), v.number("y", -kReach, kReach),
            v.number("z", -kReach, kReach)};
}

engine::Vec4 colourOf(const ContentNode& c) {
    return {c.number("r", 0.0f, 1.0f), c.number("g", 0.0f, 1.0f), c.number("b", 0.0f, 1.0f),
            c.number("a", 0.0f, 1.0f)};
}

std::optional<engine::Vec3> optionalPoint(const ContentNode& node, std::string_view key) {
    // Only an absent key gives an empty result; a key that is present but malformed still fails.
    if (!node.has(key)) return std::nullopt;
    return pointOf(node.object(key));
}

// A box without a look (a trigger volume).
mapBlockDesigns::box readVolume(const ContentNode& node) {
    // Sizes start at 0.01, so no box is flat, and the fields for its look keep their defaults.
    mapBlockDesigns::box made;
    made.center = pointOf(node.object("center"));
    const ContentNode size = node.object("size");
    made.size = {size.number("x", 0.01f, kReach), size.number("y", 0.01f, kReach),
                 size.number("z", 0.01f, kReach)};
    return made;
}

mapBlockDesigns::box readBox(const ContentNode& node, const ContentNode& palette) {
    mapBlockDesigns::box made = readVolume(node);
    const std::string colourName = node.text("colour");
    if (!palette.has(colourName))
        node.fail("colour", "names '" + colourName + "', which the palette does not hold");
    const ContentNode colour = palette.object(colourName);
    made.colour = colourOf(colour);
    // Glow scales the colour without its alpha and may push channels past 1: colour (0.2, 0.5, 1)
    // with glow 4 gives (0.8, 2, 4).
    made.emissive = engine::Vec3(made.colour) * colour.number("glow", 0.0f, 100.0f);
    if (colour.has("trim")) {
        const ContentNode trim = colour.object("trim");
        mapBlockDesigns::trim band;
        band.colour = colourOf(trim);
        if (trim.has("glow"))
            band.emissive = engine::Vec3(band.colour) * trim.number("glow", 0.0f, 100.0f);
        band.height = trim.number("height", 0.01f, kReach);
        band.inset = trim.number("inset", 0.0f, kReach);
        // The trim comes from the palette but the height from the box, so one colour can suit a
        // tall box and fail on a low one: a band 0.3 high, set 0.1 down, needs a box at least 0.4
        // high.
        if (band.height + band.inset > made.size.y) {
            node.fail("colour", "'" + colourName + "' has a trim reaching below the box's bottom");
        }
        made.band = band;
    }
    return made;
}

std::optional<mapBlockDesigns::box> optionalBox(const ContentNode& node, std::string_view key,
                                                const ContentNode& palette) {
    if (!node.has(key)) return std::nullopt;
    return readBox(node.object(key), palette);
}

engine::NavBuildSettings readNavigation(const ContentNode& node) {
    engine::NavBuildSettings s;
    s.cellSize = node.number("cellSize");
    s.cellHeight = node.number("cellHeight");
    s.agentRadius = node.number("agentRadius");
    s.agentHeight = node.number("agentHeight");
    s.agentMaxClimb = node.number("agentMaxClimb");
    s.agentMaxSlope = node.number("agentMaxSlope");
    s.minRegionArea = node.number("minRegionArea");
    // The fields are read without ranges because validate judges them. Its exception is rethrown
    // as a ContentError so that the message also says where in the file the settings are.
    try {
        s.validate();
    } catch (const std::invalid_argument& e) {
        throw ContentError(node.where() + ": " + e.what());
    }
    return s;
}

mapBlockDesigns::exitLook readExit(const ContentNode& node) {
    mapBlockDesigns::exitLook look;
    look.radius = node.number("radius", 0.1f, 20.0f);
    look.height = node.number("height", 0.0f, 20.0f);
    look.colour = colourOf(node.object("colour"));
    look.particlesPerSecond = node.number("particlesPerSecond", 0.1f, 1000.0f);
    look.particleSpeed = node.number("particleSpeed", 0.0f, 100.0f);
    look.particleLifetime = node.number("particleLifetime", 0.01f, 60.0f);
    look.particleSize = node.number("particleSize", 0.001f, 10.0f);
    return look;
}

mapBlockDesigns::block readBlock(const ContentNode& node, const ContentNode& palette) {
    mapBlockDesigns::block made;
    made.name = node.text("name");
    for (const ContentNode& b : node.objects("boxes", 1))
        made.boxes.push_back(readBox(b, palette));
    made.exitPos = optionalPoint(node, "exitPos");
    made.startLocation = optionalPoint(node, "startLocation");
    if (node.has("spawners")) {
        for (const ContentNode& p : node.objects("spawners"))
            made.spawners.push_back(pointOf(p));
    }
    made.blocker = optionalBox(node, "blocker", palette);
    // Read as a plain volume, so unlike the blocker it names no colour.
    if (node.has("trigger")) made.trigger = readVolume(node.object("trigger"));
    made.exit = optionalPoint(node, "exit");
    if (node.has("props")) {
        for (const ContentNode& group : node.objects("props")) {
            // Each group becomes a list of its own with at least one alternative, so a choice from
            // it cannot come up empty.
            std::vector<mapBlockDesigns::box> alternatives;
            for (const ContentNode& b : group.objects("alternatives", 1))
                alternatives.push_back(readBox(b, palette));
            made.props.push_back(std::move(alternatives));
        }
    }
    return made;
}

}  // namespace

const mapBlockDesigns::block* mapBlockDesigns::find(std::string_view name) const {
    // Names must match exactly. The result points into blocks, so it holds only until that list
    // changes, and it is null when nothing matches.
    for (const block& b : blocks) {
        if (b.name == name) return &b;
    }
    return nullptr;
}

std::filesystem::path mapBlockDesigns::defaultFile() {
    return assetsDirectory() / "level" / "blocks.json";
}

mapBlockDesigns mapBlockDesigns::load(const std::filesystem::path& file) {
    const ContentNode root = loadContentFile(file);
    const ContentNode palette = root.object("palette");
    mapBlockDesigns designs;
    designs.navigation = readNavigation(root.object("navigation"));
    designs.exit = readExit(root.object("exit"));
    for (const ContentNode& node : root.objects("blocks", 1)) {
        block made = readBlock(node, palette);
        // Checked before the block is added, so it cannot match itself. Names have to be unique
        // because the lookup stops at the first match and would never reach a second block of that
        // name.
        if (designs.find(made.name))
            node.fail("name", "'" + made.name + "' is used by an earlier block");
        designs.blocks.push_back(std::move(made));
    }
    return designs;
}

}  // namespace game
