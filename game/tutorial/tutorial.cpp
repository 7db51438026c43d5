/*
 * Runs the card's slide show as a routine that lives from onEnable() to onDisable(). The routine
 * first waits for totalActive to reach 0, which update() works out anew each frame from the other
 * cards. After that it advances one slide per interval without end, until onDisable() stops it.
 */
#include "game/tutorial/tutorial.h"

#include "engine/scene/object.h"

namespace game {

void tutorial::onEnable() {
    totalActive = otherCards();
    if (engine::Object* controls = controlFreeksUI.get()) controls->setActive(false);
    show_ = startRoutine(slideShow());
}

void tutorial::update() {
    if (totalActive == 0) return;
    // Counts down from the full number: with 3 cards and 1 still open, 3 - 2 leaves 1, so the
    // count goes back to 3 for the next frame. A missing card counts as closed.
    for (const auto& other : otherTutorialCards) {
        if (!other || !other->activeSelf()) --totalActive;
    }
    // Only a frame in which every other card is closed lets the show begin.
    if (totalActive != 0) totalActive = otherCards();
}

void tutorial::onDisable() {
    if (engine::Object* controls = controlFreeksUI.get()) controls->setActive(true);
    stopRoutine(show_);
    show_ = {};
}

void tutorial::playSlide(int32_t slide) {
    for (size_t i = 0; i < images.size(); ++i) {
        if (engine::Object* image = images[i].get())
            image->setActive(static_cast<int32_t>(i) == slide);
    }
}

engine::Routine tutorial::slideShow() {
    co_await engine::until([this] { return totalActive == 0; });
    playSlide(currentSlide);
    co_await engine::seconds(slideSeconds);
    for (;;) {
        currentSlide += 1;
        if (currentSlide >= static_cast<int32_t>(images.size())) {
            currentSlide = 0;
            loopCount += 1;
        }
        if (engine::Object* close = closeButton.get(); close && loopCount > loopsBeforeClosing)
            close->setActive(true);
        playSlide(currentSlide);
        co_await engine::seconds(slideSeconds);
    }
}

}  // namespace game
