/*
 * Checks the whole list of props before touching one, then draws a single index and runs through
 * the list once, switching the prop at that index on and the others off.
 */
#include "game/run/prop_randomizer.h"

#include <stdexcept>
#include <string>

#include "engine/platform/random.h"
#include "engine/scene/runtime.h"

namespace game {

void propRandomizer::awake() {
    const std::string where = "propRandomizer on '" + object().name() + "': obj";
    if (obj.empty()) throw std::invalid_argument(where + " is empty");
    for (size_t i = 0; i < obj.size(); ++i) {
        if (!obj[i]) throw std::invalid_argument(where + "[" + std::to_string(i) + "] is missing");
    }
    const int chosen = runtime().random().range(0, static_cast<int>(obj.size()));
    for (size_t i = 0; i < obj.size(); ++i)
        obj[i]->setActive(static_cast<int>(i) == chosen);
}

}  // namespace game
