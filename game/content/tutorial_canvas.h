#pragma once

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace game {

// The level scene's "TutorialCanvas" with its tutorialParent: the pictures of the move stick
// and the fire button with their marks and the finger that travels between them (shown on the
// pilot level), the hints shown when the finger arrives, the small move and fire hints of the
// first taught level, and the two lesson cards (moving, firing), each a looping picture
// sequence with a close button that hides `touchControls` while it is open.
engine::Object& buildTutorialCanvas(engine::Scene& scene, engine::Object& touchControls);

}  // namespace game
