#pragma once

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace game {

struct perkAssets;

// The level scene's upgrade panel: a canvas carrying the `upgrade` behaviour and the spin
// sound, with the prompt ("LevelText", "Proceed", "NotYet") and the roulette area ("Slot0" to
// "Slot2", "Arrow", "Description", "Confirm") under it. Created hidden; returns the root.
engine::Object& buildUpgradePanel(engine::Scene& scene);

// The perk list object whose start fills the roulette's pools from `assets`.
engine::Object& buildUpgradeList(engine::Scene& scene, const perkAssets& assets);

}  // namespace game
