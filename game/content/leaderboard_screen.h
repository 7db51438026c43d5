#pragma once

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace game {

struct onlineScreensData;

// The leaderboards screen: a canvas carrying the LeaderboardController, with the global and the
// friends leaderboard panels (hidden until a read answers), each a scroll list of rank, name
// and score rows and a close button. The controller keeps it across scene loads; a second
// build while one is live removes itself. Returns the root.
engine::Object& buildLeaderboardScreen(engine::Scene& scene, const onlineScreensData& data);

}  // namespace game
