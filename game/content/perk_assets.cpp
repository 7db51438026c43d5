/*
 * Loads the perks and the two lists that draw on them from a content file, checking as it goes.
 * Perks are read first and indexed by name, because the lists refer to them by name. The lists
 * then share the same immutable assets instead of copying them, and a bad entry stops the load
 * with an error naming its field.
 */
#include "game/content/perk_assets.h"

#include <cctype>
#include <map>
#include <string>

#include "game/content/content_file.h"
#include "game/progression/perk_catalogue.h"
#include "game/progression/upgrade.h"

namespace game {
namespace {

// "primary_armor_breaker" -> "Primary Armor Breaker".
std::string displayName(const std::string& name) {
    std::string shown;
    bool wordStart = true;
    for (char c : name) {
        if (c == '_') {
            shown += ' ';
            wordStart = true;
            continue;
        }
        // The cast is needed because toupper is undefined for negative char values. Letters inside
        // a word keep their case.
        shown += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
        wordStart = false;
    }
    return shown;
}

std::shared_ptr<const UpgradeData> readPerk(const ContentNode& node) {
    auto perk = std::make_shared<upgradeSet>();
    perk->sprite = node.text("sprite");
    perk->title = displayName(node.text("name"));
    const std::vector<std::string> flags = node.texts("flags");
    if (flags.empty()) node.fail("flags", "is empty; a perk grants at least one flag");
    for (const std::string& flag : flags) {
        const perkGrant* entry = findPerkFlag(flag);
        if (!entry) node.fail("flags", "names '" + flag + "', which is no perk flag");
        // The flag being set doubles as the duplicate check. `->` binds tighter than `.*`, so the
        // member pointer is taken from the entry and then applied to the perk.
        if ((*perk).*entry->carried) node.fail("flags", "names '" + flag + "' twice");
        (*perk).*entry->carried = true;
    }
    auto asset = std::make_shared<UpgradeData>();
    // Keeps the raw name, by which the lists find the perk; the display form goes into the title
    // alone.
    asset->name = node.text("name");
    asset->data = std::move(perk);
    return asset;
}

std::vector<std::shared_ptr<const UpgradeData>> readList(
    const ContentNode& root, const char* key,
    const std::map<std::string, std::shared_ptr<const UpgradeData>>& byName) {
    std::vector<std::shared_ptr<const UpgradeData>> list;
    for (const std::string& name : root.texts(key)) {
        const auto found = byName.find(name);
        if (found == byName.end()) root.fail(key, "names '" + name + "', which is no perk");
        list.push_back(found->second);
    }
    // A roulette fills upgrade::slotCount slots, so a shorter list is refused at load time.
    if (list.size() < static_cast<size_t>(upgrade::slotCount))
        root.fail(key,
                  "holds " + std::to_string(list.size()) + " perks; a roulette needs at least 3");
    return list;
}

}  // namespace

perkAssets loadPerkAssets(const std::filesystem::path& file) {
    const ContentNode root = loadContentFile(file);
    perkAssets loaded;
    std::map<std::string, std::shared_ptr<const UpgradeData>> byName;
    const std::vector<ContentNode> perks = root.objects("perks", 1);
    for (size_t i = 0; i < perks.size(); ++i) {
        auto asset = readPerk(perks[i]);
        // emplace stores a copy of the pointer and reports false when the name is taken. `asset`
        // therefore stays valid for the message and for the move below.
        if (!byName.emplace(asset->name, asset).second)
            perks[i].fail("name", "repeats the perk name '" + asset->name + "'");
        loaded.perks.push_back(std::move(asset));
    }
    loaded.tutorialUpgrades = readList(root, "tutorialUpgrades", byName);
    loaded.upgrades = readList(root, "upgrades", byName);
    return loaded;
}

const perkAssets& shippedPerkAssets() {
    // Loaded on first use and kept until the process ends, so the reference may be held. If
    // loading throws, the next call tries again.
    static const perkAssets shipped = loadPerkAssets(assetsDirectory() / "perks" / "perks.json");
    return shipped;
}

}  // namespace game
