/*
 * Drives the canvas's pointing finger and its practice hints. The pilot calls transitionToMove()
 * or transitionToShoot() every frame; a change of state makes startRun() place the finger and set
 * targetPos. update() then moves the finger there, hides it on arrival and shows the matching
 * hint. Separately, the map triggers can fetch the firing lesson, and held input clears the small
 * hints.
 */
#include "game/tutorial/tutorial_parent.h"

#include "engine/input/input.h"
#include "engine/scene/object.h"
#include "engine/scene/runtime.h"
#include "engine/ui/rect_transform.h"
#include "game/core/game_manager.h"

namespace game {
namespace {

void show(const engine::Ref<engine::Object>& object, bool shown) {
    if (engine::Object* found = object.get()) found->setActive(shown);
}

void hideAll(const std::vector<engine::Ref<engine::Object>>& objects) {
    for (const auto& object : objects)
        show(object, false);
}

bool standsAt(engine::Vec2 at, engine::Vec2 stop) {
    return glm::distance(at, stop) <= tutorialParent::arrivedWithin;
}

}  // namespace

void tutorialParent::start() {
    // With its own position as the target, the finger stays where it is until the first run
    // starts.
    if (bigFinger) targetPos = bigFinger->anchoredPosition;
    startRoutine(begin());
}

engine::Routine tutorialParent::begin() {
    const int32_t d = gameManager::difficultyModifier;
    if (d == pilotDifficulty) {
        show(gameManager::controlFreak, false);
        if (bigFinger) bigFinger->object().setActive(true);
        for (const auto& base : AITutJoystickBase)
            show(base, true);
    }
    show(movingTutorial, false);
    show(firingTutorial, false);
    co_await engine::seconds(lessonDelaySeconds);
    // The difficulty is read again, as it may have changed during the wait.
    if (gameManager::difficultyModifier == taughtDifficulty) show(movingTutorial, true);
}

bool tutorialParent::countsEntries() const {
    return gameManager::difficultyModifier == taughtDifficulty;
}

engine::Object* tutorialParent::lessonInPlaceOfWave(int32_t entry) {
    if (!firingTutorial || entry != firingLessonTrigger) return nullptr;
    engine::Object& lesson = *firingTutorial;
    lesson.setActive(true);
    // Clears the reference, not the object, so later calls return nullptr and the lesson is given
    // once.
    firingTutorial.reset();
    return &lesson;
}

void tutorialParent::update() {
    if (moveFinger) moveFingerPos = moveFinger->anchoredPosition;
    if (fireFinger) fireFingerPos = fireFinger->anchoredPosition;
    moveFingerOn();
    countHints();
}

void tutorialParent::moveFingerOn() {
    engine::ui::RectTransform* finger = bigFinger.get();
    if (!finger) return;
    const engine::Vec2 at = finger->anchoredPosition;
    const engine::Vec2 toward = targetPos - at;
    const float step = fingerSpeed * runtime().time().deltaTime();
    const float left = glm::length(toward);
    // Snapping to the target avoids overshooting, and also a division by zero when the finger is
    // already there. With 30 left and a step of 12 it moves 12, 12 and then the last 6.
    finger->anchoredPosition = left <= step ? targetPos : at + toward / left * step;
    // Only the stop it heads for counts: on its way down to the fire button the finger passes
    // the move stick's stop, and must not vanish there.
    if (targetPos == moveStop && standsAt(finger->anchoredPosition, moveStop)) {
        finger->object().setActive(false);
        show(AITutMove, true);
    } else if (targetPos == fireStop && standsAt(finger->anchoredPosition, fireStop)) {
        finger->object().setActive(false);
        show(AITutShoot, true);
    }
}

void tutorialParent::countHints() {
    const engine::Input& input = runtime().input();
    const float dt = runtime().time().deltaTime();
    // Letting go resets the time, so separate short presses do not add up to hintSeconds.
    shootDur = input.getButton("Fire1") ? shootDur + dt : 0.0f;
    const bool moving =
        input.getAxisRaw("Horizontal") != 0.0f || input.getAxisRaw("Vertical") != 0.0f;
    moveDur = moving ? moveDur + dt : 0.0f;
    if (shootDur > hintSeconds) hideAll(shootMini);
    if (moveDur > hintSeconds) hideAll(moveMini);
}

void tutorialParent::transitionToMove() {
    // The pilot repeats this call every frame; without the check the finger would jump back to its
    // starting point each time.
    if (state) return;
    state = true;
    startRun(fireFingerPos, moveStop, AITutShoot);
}

void tutorialParent::transitionToShoot() {
    if (!state) return;
    state = false;
    startRun(moveFingerPos, fireStop, AITutMove);
}

// Starts at the small finger of the control being left, whose hint is hidden, so the big finger
// seems to take over from it. It has to be activated again because moveFingerOn() hid it at the
// last stop.
void tutorialParent::startRun(engine::Vec2 from, engine::Vec2 to,
                              const engine::Ref<engine::Object>& leftHint) {
    if (engine::ui::RectTransform* finger = bigFinger.get()) {
        finger->anchoredPosition = from;
        finger->object().setActive(true);
    }
    targetPos = to;
    show(leftHint, false);
}

}  // namespace game
