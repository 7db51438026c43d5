#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/math.h"
#include "engine/navigation/nav_build_settings.h"

namespace game {

// The designer values of the map blocks (assets/level/blocks.json): each block is built from
// boxes with static colliders, in its own space, whose origin is where the block before it
// placed its exit. Blocks are laid along +z.
struct mapBlockDesigns {
    // A band of another colour around a box, `inset` below its top: a wall's glowing strip,
    // a pillar's ring, a crate's lid. Drawn only; the box's collider is unchanged.
    struct trim {
        engine::Vec4 colour{1.0f};
        engine::Vec3 emissive{0.0f};
        float height = 0.1f;
        float inset = 0.0f;
    };
    struct box {
        engine::Vec3 center{0.0f};
        engine::Vec3 size{1.0f};
        engine::Vec4 colour{1.0f};
        // Light the surface gives off (0 for none).
        engine::Vec3 emissive{0.0f};
        std::optional<trim> band;
    };

    struct block {
        std::string name;
        // Level geometry: floors, walls, cover.
        std::vector<box> boxes;
        // Where the next block's origin goes (start and middle blocks).
        std::optional<engine::Vec3> exitPos;
        // The player's start point (start blocks).
        std::optional<engine::Vec3> startLocation;
        // Where the block's wave spawns.
        std::vector<engine::Vec3> spawners;
        // Closes the way on while enemies live.
        std::optional<box> blocker;
        // The volume that starts the next wave (unseen: its colour is unused).
        std::optional<box> trigger;
        // The exit beacon's place (end blocks).
        std::optional<engine::Vec3> exit;
        // Groups of alternative props; one of each group is shown.
        std::vector<std::vector<box>> props;
    };

    // The exit of the end blocks: a trigger sphere with a looping fountain of particles.
    struct exitLook {
        // Of the volume the player touches, centred this high above the exit's place.
        float radius = 1.5f;
        float height = 1.0f;
        engine::Vec4 colour{1.0f};
        float particlesPerSecond = 40.0f;
        float particleSpeed = 2.5f;
        float particleLifetime = 1.2f;
        float particleSize = 0.25f;
    };

    // The navigation surface of the end blocks.
    engine::NavBuildSettings navigation;
    exitLook exit;
    std::vector<block> blocks;

    // The block of that name, or nullptr.
    const block* find(std::string_view name) const;

    static std::filesystem::path defaultFile();
    // Throws ContentError naming the file and the field when a value is missing or malformed.
    static mapBlockDesigns load(const std::filesystem::path& file);
};

}  // namespace game
