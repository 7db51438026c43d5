#pragma once

#include <cstdint>
#include <string_view>

#include "engine/routine/routine.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace engine {
class Object;
}

namespace game {

// The volume on a map block that starts the next block's wave when the player walks in. On the
// first taught level the entries are counted, and the second shows the firing lesson instead of
// starting its wave: walking in again starts it, and so does closing the lesson, since a player
// who closes it and walks on through the doorway would find a closed exit and no wave to come.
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
    // Starts the held wave once the lesson is closed.
    engine::Routine startWaveOnceClosed();

    // The firing lesson this trigger showed in place of its wave.
    engine::Ref<engine::Object> heldFor_;
};

}  // namespace game
