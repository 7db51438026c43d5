#pragma once

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace game {

// The main menu's online screens: the account strip (display name, player id, add-friend
// field, a sign-out that also ends a Facebook sign-in), a row of buttons for the leaderboards,
// the friends panel, the stats panel and the skin shop, and those two panels. Also builds the
// leaderboard and friends screens, which the process keeps across scene loads (a menu loaded
// again reuses the live ones). Designer values come from assets/scenes/online_screens.json.
// Returns the root canvas of the menu's own part.
engine::Object& buildOnlineMenu(engine::Scene& scene, int skinCount);

}  // namespace game
