#pragma once

namespace engine {
class Object;
class Scene;
namespace ui {
class Toggle;
}
}  // namespace engine

namespace game {

class paragonSystem;
class protocolManager;

// The main menu's paragon screen on a canvas of its own above the menus (hidden until its
// navigation button opens it), the button with its badge, and the badge manager that follows
// every profile refresh. `storeToggle` opens the store when a level cannot be paid; the protocol
// screen's stats follow every redraw, and `protocolsButton` (which opens that screen) carries the
// new-protocols badge.
paragonSystem& buildParagonScreen(engine::Scene& scene, engine::ui::Toggle& storeToggle,
                                  protocolManager& protocols, engine::Object& protocolsButton);

}  // namespace game
