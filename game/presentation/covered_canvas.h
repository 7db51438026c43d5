#pragma once

#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace engine {
class Object;
}

namespace game {

// Keeps the Canvas on its object off while a window is open over it: one of `windows` (the
// level's perk panel, loot and protocol windows, game-over window) or any modal panel (the
// pause panel, the inventory, a notice). The level's tutorial hints stand aside this way
// instead of showing dimmed under the roulette, and come back once the window is closed; the
// behaviours on the object run on meanwhile, so the tutorial's timings are kept.
class coveredCanvas : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::Object>> windows;

    // Throws std::logic_error naming the object when it carries no Canvas.
    void awake() override;
    // Late in the frame, after whatever opened or closed a window in it.
    void lateUpdate() override;

    // Whether a window is open over the canvas now.
    bool covered() const;
};

}  // namespace game
