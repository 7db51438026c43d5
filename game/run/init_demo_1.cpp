/*
 * Scatters scenery in two passes: the settings are checked in full first, then the props are
 * placed, so a bad list throws before anything has been created.
 */
#include "game/run/init_demo_1.h"

#include <stdexcept>
#include <string>

#include "engine/platform/random.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"

namespace game {

void InitDemo_1::awake() {
    const std::string where = "InitDemo_1 on '" + object().name() + "': ";
    if (PrefabNum < 0) throw std::invalid_argument(where + "PrefabNum is negative");
    // Zero props is a valid setting and returns before Prefabs is looked at, so the list may then
    // be empty.
    if (PrefabNum == 0) return;
    if (Prefabs.empty()) throw std::invalid_argument(where + "Prefabs is empty");
    for (size_t i = 0; i < Prefabs.size(); ++i) {
        if (!Prefabs[i])
            throw std::invalid_argument(where + "Prefabs[" + std::to_string(i) + "] is missing");
    }
    engine::Random& random = runtime().random();
    for (int32_t i = 0; i < PrefabNum; ++i) {
        const engine::Template& prop =
            *Prefabs[static_cast<size_t>(random.range(0, static_cast<int>(Prefabs.size())))];
        // Separate statements fix the order of the draws; as call arguments their order would be
        // unspecified.
        const float x = random.range(lowestCoordinate, highestCoordinate);
        const float z = random.range(lowestCoordinate, highestCoordinate);
        const float turn = random.range(0.0f, 360.0f);
        scene().instantiate(prop, {x, PosY, z}, engine::euler(0.0f, turn, 0.0f));
    }
}

}  // namespace game
