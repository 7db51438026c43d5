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

// The volume on a map block that starts the next block's wave when the player walks in. Where
// the tutorial canvas's rule (triggerRule) holds, the entries are counted and the rule may show
// a lesson instead of starting the wave: walking in again starts it, and so does closing the
// lesson, since a player who closes it and walks on through the doorway would find a closed
// exit and no wave to come.
class mapTrigger : public engine::Behaviour {
  public:
    // Trigger entries counted in the current level (by the tutorial's rule).
    static inline int32_t triggerNumber = 0;
    // The object that carries the rule.
    static constexpr std::string_view tutorialCanvasName = "TutorialCanvas";

    void start() override;
    void onTriggerEnter(engine::Collider& other) override;

  private:
    // The tutorial's rule, where it holds: shows the lesson of this entry (true: no wave starts),
    // else counts the entry.
    bool holdForLesson();
    // Starts the held wave once the lesson is closed.
    engine::Routine startWaveOnceClosed();

    // The lesson this trigger showed in place of its wave.
    engine::Ref<engine::Object> heldFor_;
};

}  // namespace game
