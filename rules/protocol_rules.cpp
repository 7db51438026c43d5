/*
 * Prices protocols, checks a rolled one against what a drop can make, and builds its name. The
 * nine stats split at mainStats into four main and five secondary ones. protocolName relies on the
 * shape that protocolRollProblem checks, so check a roll before naming it.
 */
#include "rules/protocol_rules.h"

#include <algorithm>

#include "rules/capped_numbers.h"

namespace rules {
namespace {

constexpr std::size_t mainStats = 4;

// Counts stats equal to 1 among the last five, so the result lies in 0 to 5 and fits
// protocolTierPrefixes.
std::size_t secondaryCount(const ProtocolRoll& roll) {
    return static_cast<std::size_t>(
        std::count(roll.stats.begin() + mainStats, roll.stats.end(), 1));
}

}  // namespace

std::int32_t protocolUpgradePrice(std::int32_t level) {
    return capped(std::int64_t{3} * level);
}

std::int32_t protocolSaleValue(std::int32_t level) {
    return capped(std::int64_t{level} + 1);
}

std::optional<std::string> protocolRollProblem(const ProtocolRoll& roll) {
    if (roll.imageIndex < 0 || roll.imageIndex >= protocolImageCount) {
        return "image index " + std::to_string(roll.imageIndex) + " is not one of the " +
               std::to_string(protocolImageCount) + " protocol icons";
    }
    const auto mainBegin = roll.stats.begin();
    const auto mainEnd = mainBegin + mainStats;
    const auto raised = std::count_if(mainBegin, mainEnd, [](std::int32_t s) { return s != 0; });
    const bool mainInRange =
        std::all_of(mainBegin, mainEnd, [](std::int32_t s) { return s >= 0 && s <= 2; });
    // Both tests are needed: the count alone would let a single 3 pass, the range alone two raised
    // stats.
    if (raised != 1 || !mainInRange) {
        return "exactly one of the four main stats must be 1 or 2 and the others 0";
    }
    if (!std::all_of(mainEnd, roll.stats.end(), [](std::int32_t s) { return s == 0 || s == 1; })) {
        return "the five secondary stats must each be 0 or 1";
    }
    return std::nullopt;
}

std::string protocolName(const ProtocolRoll& roll) {
    // Stats 0, 2, 0, 0, 1, 1, 0, 0, 0 give kind 1 with two secondaries: "Improved Offensive
    // Protocol". With no main stat raised, kind is 4 and at() throws.
    const auto kind = std::find_if(roll.stats.begin(), roll.stats.begin() + mainStats,
                                   [](std::int32_t s) { return s != 0; }) -
                      roll.stats.begin();
    return std::string(protocolTierPrefixes.at(secondaryCount(roll))) +
           std::string(protocolKindNames.at(static_cast<std::size_t>(kind)));
}

}  // namespace rules
