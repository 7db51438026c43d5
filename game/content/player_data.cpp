/*
 * Turns the player's JSON file into a playerData value, checking the numbers against ranges as
 * they are read. load walks the sections of the root node in turn and hands the nested ones to
 * small readers: readWeaponKind reads a kind with its models and bullet emitter, and readEmitter
 * serves bullets, effects and knockback alike. Rules that span several values, such as list sizes
 * or height against radius, are checked after the values are read and reported through fail on the
 * node that holds them.
 */
#include "game/content/player_data.h"

#include "game/content/content_file.h"

namespace game {
namespace {

// Takes the colour node itself, for list entries that have no key of their own; colour() below is
// the form for a named field.
engine::Vec4 colourOf(const ContentNode& c) {
    return {c.number("r", 0.0f, 1.0f), c.number("g", 0.0f, 1.0f), c.number("b", 0.0f, 1.0f),
            c.number("a", 0.0f, 1.0f)};
}

engine::Vec4 colour(const ContentNode& node, std::string_view key) {
    return colourOf(node.object(key));
}

// One pair of bounds serves all three axes, so a size can be kept positive while a muzzle position
// may be negative.
engine::Vec3 vector(const ContentNode& node, std::string_view key, float min, float max) {
    const ContentNode v = node.object(key);
    return {v.number("x", min, max), v.number("y", min, max), v.number("z", min, max)};
}

// With withClip false the "clip" field is not read and design.clip stays empty. Bullets use this,
// as their sound comes from variantClips when the weapon is built.
playerData::emitterDesign readEmitter(const ContentNode& node, bool withClip = true) {
    playerData::emitterDesign design;
    design.burst = node.integer("burst", 0, 1000);
    design.rate = node.number("rate", 0.0f, 10000.0f);
    // One source of particles is enough: burst 30 with rate 0 passes, and so does burst 0 with
    // rate 20.
    if (design.burst == 0 && design.rate == 0.0f) {
        node.fail("burst", "and 'rate' are both 0: the effect would emit nothing");
    }
    design.duration = node.number("duration", 0.01f, 60.0f);
    design.speed = node.number("speed", 0.0f, 500.0f);
    design.lifetime = node.number("lifetime", 0.01f, 60.0f);
    design.size = node.number("size", 0.001f, 20.0f);
    design.coneAngle = node.number("coneAngle", 0.0f, 180.0f);
    // The minimum is 1 because emission pauses at this many living particles; a limit of 0 would
    // hold it back for good.
    design.maxParticles = node.integer("maxParticles", 1, 100000);
    design.colour = colour(node, "colour");
    design.collides = node.boolean("collides");
    if (withClip) design.clip = node.text("clip");
    return design;
}

playerData::weaponModel readWeaponModel(const ContentNode& node) {
    playerData::weaponModel model{
        node.text("name"), vector(node, "size", 0.01f, 5.0f), colour(node, "colour"), {}};
    for (const ContentNode& detail : node.objects("details"))
        model.details.push_back(readShapeDetail(detail));
    return model;
}

playerData::weaponKind readWeaponKind(const ContentNode& node) {
    playerData::weaponKind kind;
    kind.name = node.text("name");
    for (const ContentNode& model : node.objects("models", 1))
        kind.models.push_back(readWeaponModel(model));
    kind.bullets = readEmitter(node.object("bullets"), false);
    if (!kind.bullets.collides) {
        node.fail("bullets.collides", "must be true: bullets hit what they fly into");
    }
    const std::vector<std::string> clips = node.texts("variantClips");
    // The count must match exactly, since the loop below writes into a fixed array by the list's
    // index.
    if (clips.size() != kind.variantClips.size()) {
        node.fail("variantClips",
                  "must name 6 shot sounds, one per variant, got " + std::to_string(clips.size()));
    }
    // Entries are counted from 0 in the message, so an empty second clip is reported as entry 1.
    for (size_t v = 0; v < clips.size(); ++v) {
        if (clips[v].empty()) node.fail("variantClips", "entry " + std::to_string(v) + " is empty");
        kind.variantClips[v] = clips[v];
    }
    kind.muzzle = vector(node, "muzzle", -5.0f, 5.0f);
    return kind;
}

}  // namespace

// The order is a contract: load stores the effects in it, and playerTemplate::build pairs them by
// index with the fields of PlayerDirectory. A change here needs the same change there.
const std::array<const char*, 11>& playerData::effectNames() {
    static const std::array<const char*, 11> names = {
        "fireExplosion",   "impactFire",    "strikeLightning", "BigExplosion",
        "impactExplosion", "novaLightning", "novaRingGreen",   "novaBlueBullet",
        "novaPurpleBall",  "novaFireBall",  "novaGreenBall"};
    return names;
}

std::filesystem::path playerData::defaultFile() {
    return assetsDirectory() / "player" / "player.json";
}

playerData playerData::load(const std::filesystem::path& file) {
    const ContentNode root = loadContentFile(file);
    playerData data;
    const ContentNode body = root.object("body");
    data.bodyRadius = body.number("radius", 0.05f, 5.0f);
    data.bodyHeight = body.number("height", 0.1f, 10.0f);
    // A capsule needs room for its two round ends: radius 0.4 calls for a height of at least 0.8.
    if (data.bodyHeight < 2.0f * data.bodyRadius) {
        body.fail("height", "must be at least twice the radius (a capsule)");
    }
    data.mass = body.number("mass", 0.01f, 10000.0f);
    data.distToGround = body.number("distToGround", 0.0f, 10.0f);
    data.bodyColour = colour(body, "colour");

    const std::vector<ContentNode> colours = root.objects("elementColours", 6);
    // A seventh colour would be written past the end of the fixed array below, so longer lists are
    // refused as well as shorter ones.
    if (colours.size() != data.elementColours.size()) {
        root.fail("elementColours", "must hold exactly 6 colours, one per element, got " +
                                        std::to_string(colours.size()));
    }
    for (size_t i = 0; i < colours.size(); ++i)
        data.elementColours[i] = colourOf(colours[i]);

    const std::vector<ContentNode> kinds = root.objects("weaponKinds", 2);
    if (kinds.size() != 2) {
        root.fail("weaponKinds", "must hold exactly 2 kinds (primary, secondary), got " +
                                     std::to_string(kinds.size()));
    }
    for (size_t k = 0; k < 2; ++k)
        data.weaponKinds[k] = readWeaponKind(kinds[k]);

    const ContentNode effects = root.object("effects");
    // The names drive the reading, so the order of the entries in the file does not matter and
    // data.effects always follows effectNames().
    for (const char* name : effectNames())
        data.effects.push_back({name, readEmitter(effects.object(name))});

    const ContentNode knockback = root.object("knockback");
    data.knockback = readEmitter(knockback.object("emitter"));
    data.knockbackSeconds = knockback.number("seconds", 0.01f, 60.0f);
    return data;
}

}  // namespace game
