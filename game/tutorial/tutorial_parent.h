#pragma once

#include <array>
#include <vector>

#include "engine/math/math.h"
#include "engine/routine/routine.h"
#include "engine/scene/ref.h"
#include "game/run/trigger_rule.h"

namespace engine {
class Object;
namespace ui {
class RectTransform;
}
}  // namespace engine

namespace game {

// The tutorial canvas ("TutorialCanvas") of the level scene. On the pilot level it shows
// pictures of the two controls in place of the real ones and a finger that travels between
// them as the pilot switches between walking and firing; on the first taught level it shows
// the moving lesson (the firing lesson waits for the second map trigger). Small hints go once
// the player has moved, or held fire, for two seconds without a break.
class tutorialParent : public triggerRule {
  public:
    engine::Ref<engine::Object> movingTutorial;
    // Shown once by the map trigger rule, which then clears it.
    engine::Ref<engine::Object> firingTutorial;
    // Shown when the finger arrives at the move stick, or at the fire button.
    engine::Ref<engine::Object> AITutMove;
    engine::Ref<engine::Object> AITutShoot;
    // Pictures of the two control bases, shown on the pilot level.
    std::array<engine::Ref<engine::Object>, 2> AITutJoystickBase;
    engine::Ref<engine::ui::RectTransform> bigFinger;
    // Marks of the move stick and the fire button, read each frame.
    engine::Ref<engine::ui::RectTransform> moveFinger;
    engine::Ref<engine::ui::RectTransform> fireFinger;
    engine::Vec2 moveFingerPos{0.0f, -106.0f};
    engine::Vec2 fireFingerPos{0.0f, -359.0f};
    // Where the finger is heading; where it rests until the first run.
    engine::Vec2 targetPos{0.0f};
    // True while the finger shows moving, false while it shows firing.
    bool state = false;
    std::vector<engine::Ref<engine::Object>> moveMini;
    std::vector<engine::Ref<engine::Object>> shootMini;
    // Seconds the player has moved, or held fire, without a break.
    float moveDur = 0.0f;
    float shootDur = 0.0f;

    // The finger's fixed stops at the move stick and at the fire button.
    static constexpr engine::Vec2 moveStop{0.0f, -156.0f};
    static constexpr engine::Vec2 fireStop{0.0f, -359.0f};
    // Canvas units per second.
    static constexpr float fingerSpeed = 200.0f;
    static constexpr float arrivedWithin = 0.00001f;
    static constexpr float lessonDelaySeconds = 2.0f;
    static constexpr float hintSeconds = 2.0f;
    static constexpr int32_t pilotDifficulty = 0;
    static constexpr int32_t taughtDifficulty = 1;
    // The trigger entry (counted from 0) that shows the firing lesson.
    static constexpr int32_t firingLessonTrigger = 1;

    void start() override;
    void update() override;

    // The map trigger rule holds on the first taught level.
    bool countsEntries() const override;
    // At the firing lesson's entry, while the lesson is pending: shows it and lets it go.
    engine::Object* lessonInPlaceOfWave(int32_t entry) override;

    // Each acts only when the state changes: the finger starts a run from the fire button to
    // the move stick, or from the move stick to the fire button.
    void transitionToMove();
    void transitionToShoot();

  private:
    engine::Routine begin();
    void moveFingerOn();
    // Shows the finger at `from` heading for `to`, and hides the hint of the control it leaves.
    void startRun(engine::Vec2 from, engine::Vec2 to, const engine::Ref<engine::Object>& leftHint);
    void countHints();
};

}  // namespace game
