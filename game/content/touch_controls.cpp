/*
 * Creates the root and its two button children, then gives CFUI pointers to both, so the component
 * and its buttons share one object tree.
 */
#include "game/content/touch_controls.h"

#include "engine/scene/scene.h"
#include "game/run/cfui.h"

namespace game {

engine::Object& buildTouchControls(engine::Scene& scene) {
    engine::Object& root = scene.createObject("ControlFreak");
    engine::Object& attack = root.createChild("AttackButton");
    engine::Object& swap = root.createChild("SwapButton");
    auto& controls = root.addComponent<CFUI>();
    controls.CFAttackButton = &attack;
    controls.CFSwapButton = &swap;
    return root;
}

}  // namespace game
