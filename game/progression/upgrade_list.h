#pragma once

#include "game/progression/perk_pool.h"

namespace game {

// The roulette's two draw pools. Process-wide and never cleared: every start of a perk list
// appends to them, every finished roulette removes its three final perks.
struct UpgradeList {
    using pool = perkPool;

    // Drawn from at difficulty 5 and below.
    static inline pool tutorialUpgrades;
    // Drawn from at difficulty 6 and above.
    static inline pool allUpgrades;

    // Both pools emptied, as at process start; for tests.
    static void reset();
};

}  // namespace game
