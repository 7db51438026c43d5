/*
 * Turns the loot file into one plain value, stopping at the first entry that breaks a rule.
 * Loading goes key by key, with two helpers that enforce the sizes of the icon and weapon lists,
 * and the value is returned after the last check has passed, so a caller does not receive a
 * half-filled one. The list of sprite names is gathered from a loaded value and reads no file.
 */
#include "game/content/loot_data.h"

#include <stdexcept>

#include "engine/ui/sprite_catalog.h"
#include "game/content/content_file.h"
#include "rules/protocol_rules.h"

namespace game {
namespace {

// Refuses an empty list as well as an empty name inside it, so whoever picks from the result has
// at least one named icon.
std::vector<std::string> icons(const ContentNode& root, const char* key) {
    std::vector<std::string> names = root.texts(key);
    if (names.empty()) root.fail(key, "is empty; at least one icon is needed");
    for (const std::string& name : names) {
        if (name.empty()) root.fail(key, "holds an empty icon name");
    }
    return names;
}

std::array<lootData::weaponLook, 6> weapons(const ContentNode& root, const char* key) {
    const std::vector<ContentNode> nodes = root.objects(key);
    std::array<lootData::weaponLook, 6> looks;
    // The count is checked before the loop, which runs over the six looks and would otherwise
    // index past a shorter list. Five entries fail here, and so do seven, instead of the last
    // being dropped silently.
    if (nodes.size() != looks.size())
        root.fail(key, "must hold exactly 6 weapons, one per variant index, got " +
                           std::to_string(nodes.size()));
    for (size_t i = 0; i < looks.size(); ++i)
        looks[i] = {nodes[i].text("name"), nodes[i].text("icon")};
    return looks;
}

}  // namespace

lootData lootData::load(const std::filesystem::path& file) {
    const ContentNode root = loadContentFile(file);
    lootData data;
    data.vitalityIcons = icons(root, "vitalityIcons");
    data.resistanceIcons = icons(root, "resistanceIcons");
    data.stabilityIcons = icons(root, "stabilityIcons");
    data.primaryWeapons = weapons(root, "primaryWeapons");
    data.secondaryWeapons = weapons(root, "secondaryWeapons");
    const std::vector<std::string> colours = root.texts("rarityColours");
    if (colours.size() != data.rarityColours.size())
        root.fail("rarityColours", "must hold exactly 7 colours, one per rarity 0-6, got " +
                                       std::to_string(colours.size()));
    for (size_t i = 0; i < colours.size(); ++i) {
        try {
            // The parser knows nothing of the file, so its exception is caught and reported again
            // under the key, keeping the parser's own text as the reason.
            data.rarityColours[i] = engine::ui::parseColor(colours[i]);
        } catch (const std::invalid_argument& bad) {
            root.fail("rarityColours", bad.what());
        }
    }
    data.emptySlotIcon = root.text("emptySlotIcon");
    data.defaultPrimaryIcon = root.text("defaultPrimaryIcon");
    data.defaultSecondaryIcon = root.text("defaultSecondaryIcon");
    data.rarityBackground = root.text("rarityBackground");
    // The two numbers are the bounds handed to the reader: 0.2 at the least and 10 at the most.
    data.pickupRadius = root.number("pickupRadius", 0.2f, 10.0f);
    data.protocolIcons = icons(root, "protocolIcons");
    // The backend grants protocols whose image index names one of these.
    if (data.protocolIcons.size() != static_cast<size_t>(rules::protocolImageCount))
        root.fail("protocolIcons", "must hold exactly " +
                                       std::to_string(rules::protocolImageCount) + " icons, got " +
                                       std::to_string(data.protocolIcons.size()));
    return data;
}

std::filesystem::path lootData::defaultFile() {
    return assetsDirectory() / "loot" / "loot.json";
}

// The order is module icons, protocol icons, weapon icons, then the four single pictures. Repeats
// are kept: with two icons in each of the three module lists, the result holds 6 + 12 + 4 = 22
// names plus the protocol icons.
std::vector<std::string> lootData::spriteNames() const {
    std::vector<std::string> names;
    for (const auto* list : {&vitalityIcons, &resistanceIcons, &stabilityIcons, &protocolIcons})
        names.insert(names.end(), list->begin(), list->end());
    for (const auto* kind : {&primaryWeapons, &secondaryWeapons}) {
        for (const weaponLook& look : *kind)
            names.push_back(look.icon);
    }
    for (const std::string* single :
         {&emptySlotIcon, &defaultPrimaryIcon, &defaultSecondaryIcon, &rarityBackground})
        names.push_back(*single);
    return names;
}

}  // namespace game
