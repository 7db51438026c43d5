/*
 * Turns a protocol's raw stats into the numbers the player sees and the stat sheet counts. The
 * four main stats grow with level through one shared power curve, while the secondary stats pass
 * through unchanged. sheetSlot and description both call the same four functions, so for the same
 * level a printed line and the equipped value agree. Nothing here keeps state.
 */
#include "game/loot/protocol_values.h"

#include <array>
#include <string_view>
#include <utility>

#include "game/core/loot_stats.h"
#include "game/online/inventory_item_stats.h"
#include "rules/sheet_rounding.h"

namespace game::protocolValues {
namespace {

// The test is on the raw stat because the term has a base added: without it, a protocol with no
// health stat would still give 10^1.2, about 15.8, before rounding.
int32_t raised(int32_t stat, float term) {
    return stat > 0 ? rules::sheetRound(term, 1.2f) : 0;
}

// With level 5, step 0.2, stat 3 and base 2 this gives 5, which raised() turns into 5^1.2, about
// 6.9 before rounding.
float tenths(int32_t level, float step, int32_t stat, float base) {
    return static_cast<float>(level) * step * static_cast<float>(stat) + base;
}

}  // namespace

int32_t maxHealth(int32_t stat, int32_t level) {
    // Widened to 64 bits because stat times level can pass the 32-bit range. Stat 5 at level 3
    // gives 25, and 25^1.2 is about 47.6 before rounding.
    return raised(stat, static_cast<float>(int64_t{stat} * level + 10));
}

int32_t damagePerBullet(int32_t stat, int32_t level) {
    return raised(stat, tenths(level, 0.2f, stat, 2.0f));
}

int32_t armor(int32_t stat, int32_t level) {
    return raised(stat, tenths(level, 0.1f, stat, 1.0f));
}

int32_t dotArmor(int32_t stat, int32_t level) {
    return raised(stat, tenths(level, 0.1f, stat, 1.0f));
}

std::shared_ptr<lootStats> sheetSlot(const inventoryItemStats& protocol) {
    auto slot = std::make_shared<lootStats>();
    const int32_t level = protocol.level;
    slot->maxHealth = maxHealth(protocol.MaxHealth, level);
    slot->damagePerBullet = damagePerBullet(protocol.DamagePerBullet, level);
    slot->armor = armor(protocol.Armor, level);
    slot->dotArmor = dotArmor(protocol.DOTArmor, level);
    // From here on the values are copied as they are; level has no effect on them.
    slot->statusDuration = protocol.statusDuration;
    slot->hazardDuration = protocol.hazardDuration;
    slot->speed = protocol.speed;
    slot->atkSpeed = protocol.atkSpeed;
    slot->statusRes = protocol.statusRes;
    return slot;
}

std::string description(const inventoryItemStats& p, int32_t level, labels screen) {
    const std::string_view statusDuration = screen == labels::protocolWindow
                                                ? "Status Duration on Enemies +"
                                                : "Status Duration on Enemies+";
    // Each line: the label, whether the protocol has the stat, and the value shown.
    const std::array<std::pair<std::string_view, std::pair<int32_t, int32_t>>, 9> lines = {{
        {"Max Health +", {p.MaxHealth, maxHealth(p.MaxHealth, level)}},
        {"Damage +", {p.DamagePerBullet, damagePerBullet(p.DamagePerBullet, level)}},
        {"Armor +", {p.Armor, armor(p.Armor, level)}},
        {"Burn Resistance +", {p.DOTArmor, dotArmor(p.DOTArmor, level)}},
        {statusDuration, {p.statusDuration, p.statusDuration}},
        {"Hazard Duration +", {p.hazardDuration, p.hazardDuration}},
        {"Move Speed +", {p.speed, p.speed}},
        {"Rate of Fire +", {p.atkSpeed, p.atkSpeed}},
        {"Status Duration Reduction +", {p.statusRes, p.statusRes}},
    }};
    // Lines keep the order of the table. The raw stat decides whether a line appears, and a
    // protocol with no stat above 0 gives an empty text.
    std::string text;
    for (const auto& [label, values] : lines) {
        if (values.first > 0) text += std::string(label) + std::to_string(values.second) + "\n";
    }
    return text;
}

}  // namespace game::protocolValues
