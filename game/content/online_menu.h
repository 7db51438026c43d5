#pragma once

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace game {

// The main menu's online screens: the account strip (display name, player id, add-friend
// field), the bar of buttons for the leaderboards, the friends panel, the stats panel, the skin
// shop and the menu's sign-out (which also ends a Facebook sign-in), and the stats and shop
// panels themselves, as modal panels on `panels` (the menu's canvas of modal panels). Also
// builds the leaderboard and friends screens, which the process keeps across scene loads (a
// menu loaded again reuses the live ones). Designer values come from
// assets/scenes/online_screens.json. Returns the root canvas of the menu's own part.
engine::Object& buildOnlineMenu(engine::Scene& scene, engine::Object& panels, int skinCount);

}  // namespace game
