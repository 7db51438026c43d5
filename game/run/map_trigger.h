#pragma once

#include <cstdint>
#include <string_view>

#include "engine/scene/behaviour.h"

namespace game {

// The volume on a map block that starts the next block's wave when the player walks in. On the
// first taught level the entries are counted, and the second shows the firing lesson instead of
// starting its wave: the player starts it by walking in again.
class mapTrigger : public engine::Behaviour {
  public:
    // Trigger entries counted in the current level (by the tutorial's rule).
    static inline int32_t triggerNumber = 0;
    // The entry (counted from 0) that shows the firing lesson.
    static constexpr int32_t firingLessonTrigger = 1;
    static constexpr std::string_view tutorialCanvasName = "TutorialCanvas";

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;

  private:
    // The tutorial's rule: shows a pending firing lesson at its trigger (true: no wave starts),
    // else counts the entry.
    bool holdForLesson();
};

}  // namespace game
