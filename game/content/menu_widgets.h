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
class Canvas;
class Text;
class Toggle;
}  // namespace ui
}  // namespace engine

namespace game::menuWidgets {

// Shorthands for the menu screens' widgets, in the look of docs/look.md. Positions and sizes
// are canvas units of the 1920 x 1080 reference screen, which every window shows whole (the
// canvas expands beyond it along the longer side); a position places the widget's centre
// relative to the centre of its parent. An empty handler adds no listener.

// The palette and type sizes (canvas units) every screen shares.
namespace look {
inline constexpr engine::Vec4 background{0.04f, 0.05f, 0.09f, 1.0f};
inline constexpr engine::Vec4 panel{0.08f, 0.10f, 0.16f, 1.0f};
inline constexpr engine::Vec4 card{0.12f, 0.15f, 0.23f, 1.0f};
inline constexpr engine::Vec4 backdrop{0.0f, 0.0f, 0.02f, 0.72f};
inline constexpr engine::Vec4 accent{0.98f, 0.72f, 0.22f, 1.0f};
inline constexpr engine::Vec4 text{0.93f, 0.95f, 1.0f, 1.0f};
inline constexpr engine::Vec4 faintText{0.62f, 0.66f, 0.76f, 1.0f};
inline constexpr int titleSize = 72;
inline constexpr int headingSize = 44;
inline constexpr int bodySize = 34;
inline constexpr int smallSize = 28;
inline constexpr float gap = 24.0f;
inline constexpr float buttonHeight = 64.0f;
}  // namespace look

// The bar of menu buttons along the bottom of the main menu: barSlots places of barButton's
// size, from left to right (Ranking, Friend ranks, Friends, Stats, Skins, Paragon, Email
// login, Sign out).
inline constexpr int barSlots = 8;
inline constexpr engine::Vec2 barButton{222.0f, look::buttonHeight};
engine::Vec2 barSlot(int index);

// A root screen canvas.
engine::Object& canvas(engine::Scene& scene, const std::string& name, int sortOrder = 0);
// Makes `root` (a template's root, say) a root screen canvas.
engine::ui::Canvas& makeCanvas(engine::Object& root, int sortOrder);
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

// A toggle that reads as a switch: a box at its left that the check fills while it is on,
// the caption beside it.
engine::ui::Toggle& checkBox(engine::Object& parent, const std::string& name,
                             const std::string& caption, engine::Vec2 position, engine::Vec2 size,
                             std::function<void(bool)> onChange);

// A modal panel of `size` in the middle of the screen, over a dimmed backdrop that covers the
// whole window (the sibling "<name>Backdrop" drawn before it): a heading at its top (none when
// empty) and a close button `closeName` ("Close") at its bottom calling `close`, as does the
// back key; an empty `close` hides the panel. The close button reads `closeCaption`. Inside another
// panel, the backdrop dims only that panel. Starts hidden; showing or hiding the panel shows or
// hides its backdrop.
engine::Object& modal(engine::Object& parent, const std::string& name, const std::string& heading,
                      engine::Vec2 size, const std::string& closeName, std::function<void()> close,
                      const std::string& closeCaption = "Close");
// A small box with a caption over an amount (returned), as the level's run counters show;
// presses pass through it.
engine::ui::Text& counterCell(engine::Object& parent, const std::string& name,
                              const std::string& caption, engine::Vec2 position);
// A line in the middle of a scroll list, shown while its `content` (as scrollList returns it)
// holds no row.
engine::ui::Text& emptyNotice(engine::Object& content, const std::string& text);

}  // namespace game::menuWidgets
