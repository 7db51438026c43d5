#pragma once
// UiDriver: the headless way to work the UI, for tests and bots. Widgets are named by their
// object: a name, or a path "Panel/Login" from a root object, looked up among the active
// objects of the current scene and then of the kept scene. Every action acts as a player
// would: it fails (std::logic_error naming the widget and why) when the widget is missing,
// inactive or not interactable, instead of doing nothing. Each runs as a frame's handler does,
// so a scene load it causes happens after it (outside a frame, as soon as it has returned).
//
// Texts typed into password fields are never written to the log; the driver logs only which
// field was typed into and how many bytes.

#include "engine/math/math.h"

#include <string>
#include <string_view>

namespace engine {
class Runtime;
class Object;
}  // namespace engine

namespace engine::ui {

class UiDriver {
  public:
    explicit UiDriver(Runtime& runtime) : runtime_(runtime) {}

    void click(std::string_view button);
    void setToggle(std::string_view toggle, bool on);
    void setSlider(std::string_view slider, float value);
    // Focuses the field, types the text at its end and, when `submit`, presses Return.
    void type(std::string_view field, std::string_view text, bool submit = false);
    void clearField(std::string_view field);

    // The plain text (markup removed) of the Text on the object or, if it has none, of the
    // first Text below it; an input field reads as what it shows (masked for a password).
    std::string text(std::string_view object) const;
    bool isOn(std::string_view toggle) const;
    float sliderValue(std::string_view slider) const;
    // Whether the named object exists and is active in the hierarchy.
    bool visible(std::string_view object) const;

    // The window pixel (origin bottom left) a player presses to work the widget: the middle of
    // its own graphic, where the pointer's press reaches the widget. Fails like the actions
    // when the widget is missing, inactive or not interactable, and when it draws nothing or
    // something else lies over its middle.
    Vec2 tapPoint(std::string_view widget) const;

  private:
    Object* lookup(std::string_view name) const;
    Object& require(std::string_view name) const;
    template <typename T>
    T& widget(std::string_view name, const char* kind) const;

    Runtime& runtime_;
};

}  // namespace engine::ui
