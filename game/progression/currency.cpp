/*
 * Polls the selected balance once a second and animates the label towards it. `UpdateAllStats`
 * runs for good and starts `newValue` as a separate routine, so polling goes on during a count;
 * `shown_` carries the visible number from one count to the next.
 */
#include "game/progression/currency.h"

#include <algorithm>
#include <string>

#include "engine/scene/object.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/core/scene_system.h"
#include "game/online/play_fab_saves.h"

namespace game {
namespace {

constexpr float pulseScale = 1.1f;
constexpr double pulseSeconds = 0.01;

}  // namespace

void currency::start() {
    startRoutine(UpdateAllStats());
}

int32_t currency::amount() const {
    if (energy) return PlayFabSaves::energy;
    if (cyberCoins) return PlayFabSaves::cyberCoins;
    if (scrapsCurrency) return PlayFabSaves::scrap;
    if (countAllMoney) return PlayFabSaves::money;
    return SceneSystem::money;
}

engine::Routine currency::UpdateAllStats() {
    for (;;) {
        co_await engine::seconds(1.0);
        Value = amount();
        if (Value != lastValue) {
            // A count still running is overtaken from what it shows, not from its old target.
            const int32_t from = routineRunning(counting_) ? shown_ : lastValue;
            stopRoutine(counting_);
            counting_ = startRoutine(newValue(from, Value - from));
            lastValue = Value;
        }
    }
}

engine::Routine currency::newValue(int32_t original, int32_t difference) {
    // Integer division drops the remainder. From 100 by 55 the step is 5: the label shows 105 to
    // 145, then 155 from the last pulse. A difference under 10 gives step 0 and only that last
    // pulse.
    const int32_t step = difference / 10;
    int32_t shown = original;
    for (int32_t a = 0; a < 10; ++a) {
        const int32_t v = original + a * step;
        // Skips pulses that would change nothing, such as the first pass, where `v` equals
        // `original`.
        if (v == shown) continue;
        shown = v;
        co_await pulseTo(v);
    }
    // Ends on `Value` itself, which makes up for the remainder lost in `step`.
    co_await pulseTo(Value);
}

engine::Routine currency::pulseTo(int32_t shownValue) {
    sizeLabel(pulseScale);
    co_await engine::seconds(pulseSeconds);
    // Balances are never negative; a label never says so either.
    shown_ = std::max(shownValue, 0);
    if (money) money->setText(std::to_string(shown_));
    sizeLabel(1.0f);
    co_await engine::seconds(pulseSeconds);
}

void currency::sizeLabel(float scale) {
    if (money) money->object().transform().setLocalScale({scale, scale, 1.0f});
}

void currency::gotoStore() {
    if (storeToggle) storeToggle->setIsOn(true);
}

}  // namespace game
