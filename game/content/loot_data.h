#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/math/math.h"

namespace game {

// The designer values of equipment drops and the loot screens (assets/loot/loot.json): module
// icons by kind, weapon names and icons by variant index (one per bullet emitter variant of the
// kind, six), the rarity colours 0-6 that tint backgrounds and beams, the icons shown for empty
// slots and factory weapons, the background picture, the pickup radius and the protocol icons.
struct lootData {
    struct weaponLook {
        std::string name;
        std::string icon;
    };

    std::vector<std::string> vitalityIcons;
    std::vector<std::string> resistanceIcons;
    std::vector<std::string> stabilityIcons;
    std::array<weaponLook, 6> primaryWeapons;
    std::array<weaponLook, 6> secondaryWeapons;
    std::array<engine::Vec4, 7> rarityColours{};
    std::string emptySlotIcon;
    std::string defaultPrimaryIcon;
    std::string defaultSecondaryIcon;
    std::string rarityBackground;
    float pickupRadius = 1.0f;
    // The protocol icons by image index.
    std::vector<std::string> protocolIcons;

    // Throws ContentError naming the file and the field when a value is missing or malformed:
    // an empty icon list, not exactly six weapons per kind or seven colours, a bad colour.
    static lootData load(const std::filesystem::path& file);
    static std::filesystem::path defaultFile();

    // Every sprite name the file uses, for checks against the sprite catalogue.
    std::vector<std::string> spriteNames() const;
};

}  // namespace game
