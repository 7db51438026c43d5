#pragma once

namespace engine {
class Camera;
class Object;
class Scene;
}  // namespace engine

namespace game {

class Pause;

// The level's pause and display settings: the post-processing volume ("PostProcessing") and
// the GraphicsSettings that applies the display preferences to it and to `mainCamera`; the
// "PauseMenu" canvas with the pause panel, a modal panel shown hidden ("PauseMenu/PausePanel":
// the display switches, "Inventory" opening `inventoryScreen`, "MainMenu", "Resume"); the
// "PauseOpener/PauseButton" control of the level's screen with its "PauseHint" (shown after
// 5 s); the "PauseLoading/LoadingScreen" shown
// while the menu loads; and the "Pause" object itself.
Pause& buildPauseScreen(engine::Scene& scene, engine::Camera& mainCamera,
                        engine::Object& inventoryScreen);

}  // namespace game
