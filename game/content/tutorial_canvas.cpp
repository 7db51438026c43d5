/*
 * Assembles the tutorial canvas and wires its objects into two behaviours: tutorialParent on the
 * canvas itself and a tutorial on each lesson card. Small helpers make pictures, hints and cards,
 * and a card gets its slides from a drawing function called once per index. Building only creates
 * objects and hands over pointers; the finger, its stop pictures, the arrival hints and the cards
 * are left inactive for other code to show. The cards are linked to each other last, once both
 * exist.
 */
#include "game/content/tutorial_canvas.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/scene/object.h"
#include "engine/scene/ref.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/content/menu_widgets.h"
#include "game/core/game_manager.h"
#include "game/tutorial/tutorial.h"
#include "game/tutorial/tutorial_parent.h"

namespace game {
namespace {

namespace w = menuWidgets;
using engine::Vec2;
using engine::Vec4;

// stickSlide divides the circle by this count and fireSlide switches at half of it, so both
// sequences follow a change here.
constexpr int kSlides = 16;
const Vec4 kClear{0.0f};
const Vec4 kCardColour{0.06f, 0.07f, 0.1f, 0.92f};
const Vec4 kHintColour{0.06f, 0.07f, 0.1f, 0.7f};

engine::Object& picture(engine::Object& parent, const std::string& name, const std::string& sprite,
                        Vec2 position, Vec2 size) {
    engine::Object& made = parent.createChild(name);
    made.addComponent<engine::ui::RectTransform>().anchorAt(Vec2{0.5f}, size, position);
    // Pictures ignore the pointer, so they don't take a press meant for a control.
    made.addComponent<engine::ui::Image>(sprite).raycastTarget = false;
    return made;
}

engine::Object& hint(engine::Object& parent, const std::string& name, const std::string& text,
                     Vec2 position) {
    // The label is 400 by 60 inside a 420 by 70 box, which leaves 10 units at the sides and 5
    // above and below.
    engine::Object& box = w::panel(parent, name, position, {420.0f, 70.0f}, kHintColour);
    w::label(box, "Text", text, {0.0f, 0.0f}, {400.0f, 60.0f}, 30);
    return box;
}

// A lesson card: a caption over a sequence of pictures drawn by `slide` (0 .. kSlides - 1),
// and a close button that closes the card.
template <typename Slide>
engine::Object& card(engine::Object& canvas, const std::string& name, const std::string& caption,
                     engine::Object& touchControls, Slide slide) {
    // The card is hidden straight away and filled while inactive; nothing in this function shows
    // it again.
    engine::Object& root = w::panel(canvas, name, {0.0f, 60.0f}, {900.0f, 640.0f}, kCardColour);
    root.setActive(false);
    w::label(root, "Caption", caption, {0.0f, 240.0f}, {860.0f, 70.0f}, 40);
    auto& lesson = root.addComponent<tutorial>();
    for (int i = 0; i < kSlides; ++i) {
        // The slide's own panel is transparent and only groups its pictures, so one setActive call
        // shows or hides them together.
        engine::Object& frame =
            w::panel(root, "Slide " + std::to_string(i), {0.0f, 10.0f}, {600.0f, 360.0f}, kClear);
        slide(frame, i);
        // Hidden until the show starts: a card waiting for another shows none of them.
        frame.setActive(false);
        // Added in loop order, so entry i of images is the slide drawn for index i.
        lesson.images.emplace_back(&frame);
    }
    // The handler keeps a Ref to the card and tests it before use, so a click does nothing once
    // the Ref is empty.
    auto& close = w::button(root, "Close", "Got it", {0.0f, -250.0f}, {300.0f, 80.0f},
                            [self = engine::Ref<engine::Object>(&root)] {
                                if (self) self->setActive(false);
                            });
    // The button starts hidden, and the lesson is given its object so that it can be shown later.
    close.object().setActive(false);
    lesson.closeButton = &close.object();
    lesson.controlFreeksUI = &touchControls;
    return root;
}

void stickSlide(engine::Object& frame, int i) {
    // Slide i turns the knob i sixteenths of a circle of radius 70: slide 0 is at (70, 0), slide 4
    // at (0, 70). Slide 16 would equal slide 0, so the loop closes without showing a picture
    // twice.
    const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kSlides;
    picture(frame, "Base", "ui_stick_base", {0.0f, 0.0f}, {260.0f, 260.0f});
    picture(frame, "Knob", "ui_stick_knob", {70.0f * std::cos(angle), 70.0f * std::sin(angle)},
            {120.0f, 120.0f});
}

void fireSlide(engine::Object& frame, int i) {
    // The button is pressed for the second half of the sequence.
    const bool pressed = i >= kSlides / 2;
    // Slides 0 to 7 draw the button at 240 units; slides 8 to 15 shrink it to 200 and add the
    // finger.
    picture(frame, "Button", "ui_fire", {0.0f, 0.0f}, Vec2{pressed ? 200.0f : 240.0f});
    if (pressed) picture(frame, "Finger", "ui_finger", {40.0f, -60.0f}, {140.0f, 140.0f});
}

}  // namespace

engine::Object& buildTutorialCanvas(engine::Scene& scene, engine::Object& touchControls) {
    engine::Object& canvas = w::canvas(scene, "TutorialCanvas", 3);
    auto& parent = canvas.addComponent<tutorialParent>();

    // The two controls stand one above the other at the right, where the finger's stops are.
    engine::Object& hand = w::panel(canvas, "Controls", {700.0f, 0.0f}, {400.0f, 1080.0f}, kClear);
    // Index 0 is the stick and 1 the fire button. Both positions come from tutorialParent's own
    // stops, so moving a stop moves its picture too.
    parent.AITutJoystickBase[0] =
        &picture(hand, "StickBase", "ui_stick_base", tutorialParent::moveStop, {180.0f, 180.0f});
    parent.AITutJoystickBase[1] =
        &picture(hand, "FireBase", "ui_fire", tutorialParent::fireStop, {180.0f, 180.0f});
    for (const auto& base : parent.AITutJoystickBase)
        base->setActive(false);
    // These marks are one unit in size and serve as positions. They are placed from the parent's
    // own finger positions, and the parent then receives their transforms.
    engine::Object& moveMark =
        picture(hand, "MoveFinger", "ui_arrow", parent.moveFingerPos, {1, 1});
    engine::Object& fireMark =
        picture(hand, "FireFinger", "ui_arrow", parent.fireFingerPos, {1, 1});
    parent.moveFinger = moveMark.getComponent<engine::ui::RectTransform>();
    parent.fireFinger = fireMark.getComponent<engine::ui::RectTransform>();
    engine::Object& finger =
        picture(hand, "BigFinger", "ui_finger", {0.0f, -260.0f}, {150.0f, 150.0f});
    finger.setActive(false);
    parent.bigFinger = finger.getComponent<engine::ui::RectTransform>();
    parent.AITutMove = &hint(hand, "AITutMove", "The stick moves you", {-100.0f, -40.0f});
    parent.AITutShoot = &hint(hand, "AITutShoot", "Hold to fire", {-100.0f, -230.0f});
    parent.AITutMove->setActive(false);
    parent.AITutShoot->setActive(false);

    // The difficulty is read once, while building, so it has to be set before this call. At other
    // values no small hints are created and nothing is added to the two lists.
    if (gameManager::difficultyModifier == tutorialParent::taughtDifficulty) {
        parent.moveMini.emplace_back(
            &hint(canvas, "MoveHint", "Drag here to move", {-660.0f, -200.0f}));
        parent.shootMini.emplace_back(
            &hint(canvas, "FireHint", "Hold here to fire", {660.0f, -200.0f}));
    }

    engine::Object& moving =
        card(canvas, "MovingLesson", "Drag the stick to move", touchControls, stickSlide);
    engine::Object& firing =
        card(canvas, "FiringLesson", "Hold the fire button to shoot", touchControls, fireSlide);
    // Each card lists the other and not itself, which is why the links wait until both cards have
    // been made.
    moving.getComponent<tutorial>()->otherTutorialCards.emplace_back(&firing);
    firing.getComponent<tutorial>()->otherTutorialCards.emplace_back(&moving);
    parent.movingTutorial = &moving;
    parent.firingTutorial = &firing;
    return canvas;
}

}  // namespace game
