/*
 * Builds menu widgets by adding child objects to a parent and giving them a rectangle, graphics
 * and behaviour. Most go through `placed`, which centres a fixed-size rectangle in the parent,
 * while texts that fill a widget come from `caption`. Larger pieces such as the modal panel and
 * the counter cell are put together from the simpler ones. Nothing is remembered between calls:
 * each builder returns a reference to the object or component the caller is likely to need.
 */
#include "game/content/menu_widgets.h"

#include <string>
#include <string_view>

#include "engine/audio/audio_source.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/empty_list_notice.h"
#include "engine/ui/image.h"
#include "engine/ui/modal_panel.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/presentation/ui_sound.h"

namespace game::menuWidgets {
namespace {

// Every button clicks with it (assets/audio/clips.json).
constexpr std::string_view clickClip = "ui_click";
// The face of buttons, toggles and check boxes; `fieldColour` lies behind typed text and inside
// the check box's frame.
const engine::Vec4 buttonColour{0.18f, 0.25f, 0.42f, 1.0f};
const engine::Vec4 fieldColour{0.05f, 0.06f, 0.10f, 1.0f};
const engine::Vec4 textColour = look::text;
const engine::Vec4 faintText = look::faintText;

// Takes the position before the size, while `anchorAt` takes them the other way round. Both are
// Vec2, so the compiler would not notice a swap.
engine::Object& placed(engine::Object& parent, const std::string& name, engine::Vec2 position,
                       engine::Vec2 size) {
    engine::Object& made = parent.createChild(name);
    made.addComponent<engine::ui::RectTransform>().anchorAt(engine::Vec2{0.5f}, size, position);
    return made;
}

// A caption filling its parent, centred.
engine::ui::Text& caption(engine::Object& parent, const std::string& name, const std::string& text,
                          engine::Vec4 colour) {
    engine::Object& made = parent.createChild(name);
    made.addComponent<engine::ui::RectTransform>().stretch(engine::Vec4{12.0f, 0.0f, 12.0f, 0.0f});
    auto& shown = made.addComponent<engine::ui::Text>(text);
    shown.alignment = engine::ui::TextAlignment::MiddleCenter;
    shown.color = colour;
    // Presses must reach the widget beneath, whose own image takes them.
    shown.raycastTarget = false;
    return shown;
}

}  // namespace

// Divides the reference width, less a gap at each end, into equal steps and returns the centre of
// one. The width is 1920 - 48 = 1872 and a step 234, so index 0 gives x = -819 and index 7 gives
// 819; buttons 222 wide then stand 12 apart. `index` is not checked against `barSlots`.
engine::Vec2 barSlot(int index) {
    const float width = 1920.0f - 2.0f * look::gap;
    const float step = width / static_cast<float>(barSlots);
    return {-width * 0.5f + step * (static_cast<float>(index) + 0.5f), -470.0f};
}

engine::Object& canvas(engine::Scene& scene, const std::string& name, int sortOrder) {
    engine::Object& root = scene.createObject(name);
    makeCanvas(root, sortOrder);
    return root;
}

engine::ui::Canvas& makeCanvas(engine::Object& root, int sortOrder) {
    auto& made = root.addComponent<engine::ui::Canvas>();
    made.referenceResolution = {1920.0f, 1080.0f};
    made.scaling = engine::ui::CanvasScaling::Expand;
    made.sortOrder = sortOrder;
    return made;
}

engine::Object& panel(engine::Object& parent, const std::string& name, engine::Vec2 position,
                      engine::Vec2 size, engine::Vec4 colour) {
    engine::Object& made = placed(parent, name, position, size);
    made.addComponent<engine::ui::Image>().color = colour;
    return made;
}

engine::Object& fullPanel(engine::Object& parent, const std::string& name, engine::Vec4 colour) {
    engine::Object& made = parent.createChild(name);
    made.addComponent<engine::ui::RectTransform>().stretch();
    made.addComponent<engine::ui::Image>().color = colour;
    return made;
}

engine::Object& modal(engine::Object& parent, const std::string& name, const std::string& heading,
                      engine::Vec2 size, const std::string& closeName, std::function<void()> close,
                      const std::string& closeCaption) {
    engine::Object& backdrop = fullPanel(parent, name + "Backdrop", look::backdrop);
    // Hidden on its own here because it is a sibling of the panel, so hiding the panel object does
    // not reach it.
    backdrop.setActive(false);
    engine::Object& made = panel(parent, name, {0.0f, 0.0f}, size, look::panel);
    // The default handler hides only the panel; the backdrop follows through the ModalPanel below.
    // It holds a Ref and tests it, so a call after the panel is gone does nothing.
    if (!close) {
        close = [shown = engine::Ref<engine::Object>(made)] {
            if (shown) shown->setActive(false);
        };
    }
    // Half the height, so `top` is the upper edge and `-top` the lower one, measured from the
    // panel's centre. For a height of 600, the title's centre is at 240 and the close button's at
    // -244, which leaves 24 units between each and its edge.
    const float top = size.y * 0.5f;
    if (!heading.empty()) {
        label(made, "Title", heading, {0.0f, top - 60.0f}, {size.x - 2.0f * look::gap, 72.0f},
              look::headingSize);
    }
    // `close` is copied here because the back key needs it too; it may be moved from only at that
    // last use.
    button(made, closeName, closeCaption, {0.0f, -top + 56.0f}, {300.0f, look::buttonHeight},
           close);
    auto& modalPanel = made.addComponent<engine::ui::ModalPanel>();
    modalPanel.backdrop = &backdrop;
    modalPanel.onBack.add(std::move(close));
    made.setActive(false);
    return made;
}

// `content` must already have a parent, and that parent a RectTransform of fixed size, since its
// `sizeDelta` is taken as the list's width. The notice is added to the list and not to `content`,
// where it would itself be a child among the rows.
engine::ui::Text& emptyNotice(engine::Object& content, const std::string& text) {
    engine::Object& list = content.transform().parent()->object();
    const float width = list.getComponent<engine::ui::RectTransform>()->sizeDelta.x;
    engine::ui::Text& notice =
        label(list, "Empty", text, {0.0f, 0.0f}, {width - 2.0f * look::gap, 60.0f}, look::bodySize);
    notice.color = look::faintText;
    auto& watch = list.addComponent<engine::ui::EmptyListNotice>();
    watch.content = &content;
    watch.notice = &notice.object();
    return notice;
}

engine::ui::Text& counterCell(engine::Object& parent, const std::string& name,
                              const std::string& captionText, engine::Vec2 position) {
    engine::Object& cell = panel(parent, name, position, {260.0f, 96.0f}, look::card);
    // The labels inside ignore presses already, so with the background doing the same the whole
    // cell lets them through.
    cell.getComponent<engine::ui::Image>()->raycastTarget = false;
    label(cell, "Caption", captionText, {0.0f, 22.0f}, {240.0f, 36.0f}, look::smallSize).color =
        look::faintText;
    // Measured from the cell's centre, the caption covers 4 to 40 and the amount -39 to 3, so the
    // two lines do not overlap within the cell's 48 either way.
    return label(cell, "Amount", "0", {0.0f, -18.0f}, {240.0f, 42.0f}, look::bodySize);
}

// Unlike `caption`, this has a rectangle of its own and an explicit font size; the text is centred
// within that rectangle.
engine::ui::Text& label(engine::Object& parent, const std::string& name, const std::string& text,
                        engine::Vec2 position, engine::Vec2 size, int fontSize) {
    engine::Object& made = placed(parent, name, position, size);
    auto& shown = made.addComponent<engine::ui::Text>(text);
    shown.fontSize = fontSize;
    shown.alignment = engine::ui::TextAlignment::MiddleCenter;
    shown.color = textColour;
    shown.raycastTarget = false;
    return shown;
}

engine::ui::Button& button(engine::Object& parent, const std::string& name,
                           const std::string& captionText, engine::Vec2 position, engine::Vec2 size,
                           std::function<void()> onClick) {
    engine::Object& made = placed(parent, name, position, size);
    made.addComponent<engine::ui::Image>().color = buttonColour;
    caption(made, "Text", captionText, textColour);
    auto& pressed = made.addComponent<engine::ui::Button>();
    // An empty std::function throws when called, so it is not registered.
    if (onClick) pressed.onClick.add(std::move(onClick));
    // The right side of an assignment is evaluated first, so the audio source exists before the
    // UISound that points to it. Both sit on the button's object.
    made.addComponent<UISound>().AudioSound =
        &made.addComponent<engine::AudioSource>(std::string(clickClip));
    return pressed;
}

engine::ui::InputField& field(engine::Object& parent, const std::string& name,
                              const std::string& placeholder, engine::ui::InputContentType type,
                              engine::Vec2 position, engine::Vec2 size,
                              std::function<void(const std::string&)> onChange) {
    engine::Object& made = placed(parent, name, position, size);
    made.addComponent<engine::ui::Image>().color = fieldColour;
    auto& typed = made.addComponent<engine::ui::InputField>();
    typed.contentType = type;
    // The typed text and the placeholder fill the same rectangle, and the input field is given
    // both.
    typed.textComponent = &caption(made, "Text", "", textColour);
    typed.placeholder = &caption(made, "Placeholder", placeholder, faintText);
    if (onChange) typed.onValueChanged.add(std::move(onChange));
    return typed;
}

engine::ui::Toggle& toggle(engine::Object& parent, const std::string& name,
                           const std::string& captionText, engine::Vec2 position, engine::Vec2 size,
                           std::function<void(bool)> onChange) {
    engine::Object& made = placed(parent, name, position, size);
    made.addComponent<engine::ui::Image>().color = buttonColour;
    caption(made, "Label", captionText, textColour);
    engine::Object& check = made.createChild("Checkmark");
    // Anchored at 8% of the width, halfway up, as a square half the widget's height. At 300 x 64
    // the mark is 32 wide with its centre 24 from the left edge.
    check.addComponent<engine::ui::RectTransform>().anchorAt(engine::Vec2{0.08f, 0.5f},
                                                             engine::Vec2{size.y * 0.5f});
    auto& mark = check.addComponent<engine::ui::Image>();
    mark.color = textColour;
    mark.raycastTarget = false;
    auto& switched = made.addComponent<engine::ui::Toggle>();
    switched.graphic = &mark;
    if (onChange) switched.onValueChanged.add(std::move(onChange));
    return switched;
}

engine::ui::Toggle& checkBox(engine::Object& parent, const std::string& name,
                             const std::string& captionText, engine::Vec2 position,
                             engine::Vec2 size, std::function<void(bool)> onChange) {
    engine::Object& made = placed(parent, name, position, size);
    made.addComponent<engine::ui::Image>().color = buttonColour;
    // The frame's centre lies half the height from the left edge, so the margin is equal on its
    // left, above and below. At a height of 64 the frame is 35.2 wide, centred at 32, with 14.4
    // around it.
    const float box = size.y * 0.55f;
    engine::Object& frame = made.createChild("Box");
    frame.addComponent<engine::ui::RectTransform>().anchorAt({0.0f, 0.5f}, engine::Vec2{box},
                                                             {size.y * 0.5f, 0.0f});
    auto& well = frame.addComponent<engine::ui::Image>();
    well.color = fieldColour;
    well.raycastTarget = false;
    engine::Object& check = frame.createChild("Checkmark");
    check.addComponent<engine::ui::RectTransform>().anchorAt(engine::Vec2{0.5f},
                                                             engine::Vec2{box * 0.6f});
    auto& mark = check.addComponent<engine::ui::Image>();
    mark.color = look::accent;
    mark.raycastTarget = false;
    engine::ui::Text& label = caption(made, "Label", captionText, textColour);
    // Replaces the side margin that `caption` set: the text area now starts one widget height from
    // the left, clear of the frame. At a height of 64 the frame ends at 49.6 and the text area
    // begins at 64.
    label.object().getComponent<engine::ui::RectTransform>()->stretch(
        engine::Vec4{size.y, 0.0f, 12.0f, 0.0f});
    auto& switched = made.addComponent<engine::ui::Toggle>();
    switched.graphic = &mark;
    if (onChange) switched.onValueChanged.add(std::move(onChange));
    return switched;
}

}  // namespace game::menuWidgets
