#pragma once

#include <functional>
#include <string>

#include "engine/math/math.h"
#include "engine/ui/input_field.h"

namespace engine {
class Object;
class Scene;
namespace ui {
class Button;
class Text;
class Toggle;
}  // namespace ui
}  // namespace engine

namespace game::menuWidgets {

// Shorthands for the menu screens' widgets. Positions and sizes are canvas units of the
// 1920 x 1080 reference screen; a position places the widget's centre relative to the centre
// of its parent. An empty handler adds no listener.

// A root screen canvas.
engine::Object& canvas(engine::Scene& scene, const std::string& name, int sortOrder = 0);
// A plain coloured box, also the root of a group of widgets.
engine::Object& panel(engine::Object& parent, const std::string& name, engine::Vec2 position,
                      engine::Vec2 size, engine::Vec4 colour);
// A panel stretched over its whole parent.
engine::Object& fullPanel(engine::Object& parent, const std::string& name, engine::Vec4 colour);
engine::ui::Text& label(engine::Object& parent, const std::string& name, const std::string& text,
                        engine::Vec2 position, engine::Vec2 size, int fontSize = 32);
engine::ui::Button& button(engine::Object& parent, const std::string& name,
                           const std::string& caption, engine::Vec2 position, engine::Vec2 size,
                           std::function<void()> onClick);
engine::ui::InputField& field(engine::Object& parent, const std::string& name,
                              const std::string& placeholder, engine::ui::InputContentType type,
                              engine::Vec2 position, engine::Vec2 size,
                              std::function<void(const std::string&)> onChange);
engine::ui::Toggle& toggle(engine::Object& parent, const std::string& name,
                           const std::string& caption, engine::Vec2 position, engine::Vec2 size,
                           std::function<void(bool)> onChange);

}  // namespace game::menuWidgets
