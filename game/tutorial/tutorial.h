#pragma once

#include <cstdint>
#include <vector>

#include "engine/routine/routine.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace engine {
class Object;
}

namespace game {

// One tutorial card: a looping sequence of pictures, shown one at a time at 20 a second once
// every other card is closed. The touch controls hide while it is open; its close button shows
// from the sequence's third pass on. Slide and loop count are kept when it is closed and opened
// again.
class tutorial : public engine::Behaviour {
  public:
    std::vector<engine::Ref<engine::Object>> images;
    // The touch controls, hidden while the card is open.
    engine::Ref<engine::Object> controlFreeksUI;
    // May be empty.
    engine::Ref<engine::Object> closeButton;
    // The card waits until none of these is active.
    std::vector<engine::Ref<engine::Object>> otherTutorialCards;
    int32_t currentSlide = 0;
    int32_t loopCount = 0;
    // 0 once no other card is active.
    int32_t totalActive = 0;

    static constexpr float slideSeconds = 0.05f;
    // Completed loops after which the close button shows.
    static constexpr int32_t loopsBeforeClosing = 1;

    void onEnable() override;
    void update() override;
    void onDisable() override;

    // Shows the picture with that index, every other one hidden.
    void playSlide(int32_t slide);

  private:
    engine::Routine slideShow();
    int32_t otherCards() const { return static_cast<int32_t>(otherTutorialCards.size()); }

    engine::RoutineHandle show_;
};

}  // namespace game
