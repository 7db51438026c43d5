/*
 * Provides the weapon lookup, ten-percent step and debuff timing that combatant records share. A
 * derived record passes one of its counters to debuff and reads it back through inForce, so
 * overlapping debuffs of a kind act as one.
 */
#include "game/combat/properties.h"

#include <stdexcept>
#include <string>

#include "engine/scene/object.h"

namespace game {

void properties::statusEffects(bool, bool, bool, bool, bool, int32_t) {}

weapon& properties::weaponAt(int32_t index) const {
    // An empty slot is refused like an index out of range, so the returned reference needs no
    // check.
    if (index < 0 || static_cast<size_t>(index) >= Weapon.size() || !Weapon[index]) {
        throw std::out_of_range("weapon index " + std::to_string(index) + " of '" +
                                object().name() + "' is not one of its " +
                                std::to_string(Weapon.size()) + " weapons");
    }
    return *Weapon[static_cast<size_t>(index)];
}

int32_t properties::inForce(int32_t counter) {
    return counter != 0 ? 1 : 0;
}

engine::Routine properties::debuff(int32_t& counter, int32_t dur) {
    // With dur 5 and resistance 2 the counter stays raised for 3 seconds.
    const int32_t remaining = dur - statusResistance;
    RaisedCounter raised(counter);
    co_await engine::seconds(remaining);
}

// For example, 57 gives 5 and -57 gives -5.
int32_t properties::getTenPercent(int32_t val, bool active) {
    // Widened so that a huge value cannot overflow before the division.
    return active ? static_cast<int32_t>(int64_t{val} * 10 / 100) : 0;
}

}  // namespace game
