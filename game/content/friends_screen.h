#pragma once

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace game {

// The friends screen: a canvas carrying the FriendsController, with the friends panel (hidden
// until opened): a scroll list of friend names and a close button. The controller keeps it
// across scene loads; a second build while one is live removes itself. Returns the root.
engine::Object& buildFriendsScreen(engine::Scene& scene);

}  // namespace game
