#pragma once

#include <cstdint>

#include "engine/routine/routine.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace engine::ui {
class Text;
class Toggle;
}  // namespace engine::ui

namespace game {

// A currency label: shows one balance of the profile (or the run's money) and, once a second,
// counts it up or down to a changed amount in ten short pulses.
class currency : public engine::Behaviour {
  public:
    // Switched on by gotoStore(), which opens the store tab.
    engine::Ref<engine::ui::Toggle> storeToggle;
    // The label that shows the amount.
    engine::Ref<engine::ui::Text> money;
    // Which amount the label shows: the first flag set in the order energy, cyberCoins,
    // scrapsCurrency, countAllMoney; none set shows the current run's money.
    bool countAllMoney = false;
    bool scrapsCurrency = false;
    bool cyberCoins = false;
    bool energy = false;
    // The amount shown last, and the amount read at the last check.
    int32_t lastValue = 0;
    int32_t Value = 0;

    void start() override;

    // Once a second: reads the amount and counts to it when it changed.
    engine::Routine UpdateAllStats();
    // Counts the label from `original` by `difference`: nine steps of a tenth, then the amount
    // read last. A count that starts while another runs replaces it.
    engine::Routine newValue(int32_t original, int32_t difference);
    void gotoStore();

    // The amount this label's flags select, now.
    int32_t amount() const;

  private:
    // One pulse: the label grows, shows `shownValue` and shrinks back, in two short waits.
    engine::Routine pulseTo(int32_t shownValue);
    void sizeLabel(float scale);

    engine::RoutineHandle counting_;
    // What the label shows at this moment, where an interrupted count takes over from.
    int32_t shown_ = 0;
};

}  // namespace game
