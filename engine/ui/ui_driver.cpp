/*
 * Works widgets by name instead of through a pointer. A name is resolved to an object, then to a
 * component that must be usable, and each failed step throws with its own message. Actions run the
 * widget's own methods inside runAsHandler. The readers of text, toggle state and slider value ask
 * only for an active object with the right component, so they also work on a widget that is not
 * interactable.
 */
#include "engine/ui/ui_driver.h"

#include "engine/platform/log.h"
#include "engine/scene/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_system.h"

#include <fmt/core.h>

#include <stdexcept>

namespace engine::ui {

namespace {

Object* findIn(const Scene& scene, std::string_view name) {
    // Only the first slash splits: "Panel/Login/Ok" finds "Panel" in the scene, then "Login/Ok"
    // below its transform.
    const std::size_t slash = name.find('/');
    if (slash == std::string_view::npos) return scene.find(name);
    Object* root = scene.find(name.substr(0, slash));
    if (!root) return nullptr;
    Transform* found = root->transform().find(name.substr(slash + 1));
    // An object that is inactive, or lies under an inactive parent, counts as not found.
    return found && found->object().activeInHierarchy() ? &found->object() : nullptr;
}

}  // namespace

Object* UiDriver::lookup(std::string_view name) const {
    // When both scenes hold the name, the current scene wins.
    if (Object* found = findIn(runtime_.scene(), name)) return found;
    return findIn(runtime_.keptScene(), name);
}

Object& UiDriver::require(std::string_view name) const {
    Object* found = lookup(name);
    if (!found) throw std::logic_error(fmt::format("no active UI object \"{}\"", name));
    return *found;
}

template <typename T>
T& UiDriver::widget(std::string_view name, const char* kind) const {
    Object& object = require(name);
    T* found = object.getComponent<T>();
    if (!found) throw std::logic_error(fmt::format("UI object \"{}\" has no {}", name, kind));
    if (!found->usable())
        throw std::logic_error(
            fmt::format("{} \"{}\" is not interactable (or not enabled)", kind, name));
    return *found;
}

void UiDriver::click(std::string_view button) {
    // Resolved outside the handler, so a missing or unusable button throws before it starts.
    Button& found = widget<Button>(button, "button");
    runtime_.runAsHandler([&] { found.click(); });
}

void UiDriver::setToggle(std::string_view toggle, bool on) {
    Toggle& found = widget<Toggle>(toggle, "toggle");
    runtime_.runAsHandler([&] {
        // A toggle already in the wanted state is left alone and raises nothing. Usability was
        // checked above, so a refused click means the group's rule, which the message names.
        if (found.isOn() != on && !found.click())
            throw std::logic_error(fmt::format(
                "toggle \"{}\" cannot be switched off: its group keeps one on", toggle));
    });
}

void UiDriver::setSlider(std::string_view slider, float value) {
    Slider& found = widget<Slider>(slider, "slider");
    // The slider clamps as usual: asking for 5 on a range of 0 .. 1 sets 1 and does not fail.
    runtime_.runAsHandler([&] { found.setValue(value); });
}

void UiDriver::type(std::string_view field, std::string_view text, bool submit) {
    InputField& found = widget<InputField>(field, "input field");
    runtime_.runAsHandler([&] {
        found.focus();
        found.typeText(text);
        log::debug("ui: typed {} bytes into \"{}\"", text.size(), field);
        if (submit) found.submit();
    });
}

void UiDriver::clearField(std::string_view field) {
    InputField& found = widget<InputField>(field, "input field");
    runtime_.runAsHandler([&] { found.setText({}); });
}

std::string UiDriver::text(std::string_view object) const {
    Object& found = require(object);
    // An input field on the object takes precedence over a Text on it or below it.
    if (const auto* field = found.getComponent<InputField>()) return field->displayText();
    const Text* label = found.getComponent<Text>();
    if (!label) label = found.getComponentInChildren<Text>();
    if (!label) throw std::logic_error(fmt::format("UI object \"{}\" has no text", object));
    return label->plainText();
}

bool UiDriver::isOn(std::string_view toggle) const {
    const auto* found = require(toggle).getComponent<Toggle>();
    if (!found) throw std::logic_error(fmt::format("UI object \"{}\" has no toggle", toggle));
    return found->isOn();
}

float UiDriver::sliderValue(std::string_view slider) const {
    const auto* found = require(slider).getComponent<Slider>();
    if (!found) throw std::logic_error(fmt::format("UI object \"{}\" has no slider", slider));
    return found->value();
}

bool UiDriver::visible(std::string_view object) const {
    return lookup(object) != nullptr;
}

Vec2 UiDriver::tapPoint(std::string_view name) const {
    Selectable& target = widget<Selectable>(name, "selectable widget");
    for (const UiDrawItem& item : UiSystem::drawList(runtime_)) {
        // Only a graphic on the widget's own object gives the point; those of its children are
        // passed over. The first match decides, by returning or throwing.
        if (&item.graphic->object() != &target.object()) continue;
        // Item rectangles are already in pixels: a minimum of (100, 40) and a size of (200, 60)
        // give (200, 70).
        const Vec2 middle = item.rect.min + 0.5f * item.rect.size;
        Graphic* top = UiSystem::raycast(runtime_, middle);
        Object* cover = top ? &top->object() : nullptr;
        // Climbs from the topmost graphic to the nearest active selectable, much as pointer
        // routing does. A child label over the middle therefore still counts as the target, while
        // another selectable found first ends the search.
        for (Transform* t = cover ? &cover->transform() : nullptr; t; t = t->parent()) {
            if (auto* found = t->object().getComponent<Selectable>();
                found && found->isActiveAndEnabled()) {
                if (found == &target) return middle;
                break;
            }
        }
        throw std::logic_error(fmt::format("\"{}\" is covered by \"{}\" at its middle", name,
                                           cover ? cover->name() : std::string("nothing")));
    }
    throw std::logic_error(fmt::format("\"{}\" draws nothing on the screen to press", name));
}

}  // namespace engine::ui
