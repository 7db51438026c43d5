#include "game/run/ad_reward.h"

#include <stdexcept>
#include <string>

#include "engine/platform/log.h"
#include "engine/platform/prefs.h"
#include "engine/scene/object.h"
#include "engine/scene/runtime.h"
#include "engine/ui/button.h"
#include "game/combat/health.h"
#include "game/core/game_manager.h"
#include "game/core/scene_system.h"
#include "game/online/play_fab_saves.h"

namespace game {

bool AdReward::offered() const {
    if (!revive) return runtime().prefs().getInt(reminderKey, 0) == reminderOffer;
    return !SceneSystem::hasRevivedOnce;
}

void AdReward::offer() {
    offerStands_ = offered();
    const bool ready = engine::RewardedVideo::of(runtime()).isReady(myPlacementId);
    myButton->setInteractable(ready);
    myButton->object().setActive(offerStands_ && ready);
}

void AdReward::start() {
    if (!myButton) myButton = object().getComponent<engine::ui::Button>();
    if (!myButton) {
        throw std::logic_error("AdReward on '" + object().name() +
                               "' has no button set and none on its own object");
    }
    engine::Prefs& prefs = runtime().prefs();
    // Decided before the counter moves on, as the counter stood when the button came up.
    offer();
    const int32_t reminder = prefs.getInt(reminderKey, 0) + 1;
    if (reminder >= reminderWrap) {
        prefs.remove(reminderKey);
    } else {
        prefs.setInt(reminderKey, reminder);
    }
    prefs.save();
    myButton->onClick.add([this] { ShowRewardedVideo(); });
    engine::RewardedVideo::of(runtime()).addListener(*this, *this);
}

void AdReward::onEnable() {
    if (started() && revive && myButton) offer();
}

void AdReward::ShowRewardedVideo() {
    if (revive && gameOverWindow) gameOverWindow->setActive(false);
    engine::RewardedVideo::of(runtime()).show(myPlacementId);
    // The placement is not ready again until this video is over.
    if (!myButton) return;
    myButton->setInteractable(false);
    myButton->object().setActive(false);
}

void AdReward::onPlacementReady(const std::string& placementId) {
    if (placementId != myPlacementId || !myButton) return;
    myButton->setInteractable(true);
    // The revive kind's offer ends with the run's revive, however it was used.
    const bool stands = offerStands_ && (!revive || offered());
    if (stands) myButton->object().setActive(true);
}

void AdReward::onVideoFinished(const std::string&, engine::ShowResult result) {
    if (result != engine::ShowResult::Finished) {
        if (result == engine::ShowResult::Failed) engine::log::warning("{}", failedWarning);
        if (!revive && notice) notice(unfinishedNotice);
        // A revive video that did not finish leaves the player dead: the window comes back
        // with its countdown, so the run still ends or the coins may still revive.
        if (revive && gameOverWindow && !SceneSystem::hasRevivedOnce)
            gameOverWindow->setActive(true);
        return;
    }
    if (!revive) {
        // Told once the backend has credited the coins, or why it has not.
        const engine::Ref<AdReward> self(*this);
        const int32_t coins = rewardValue;
        PlayFabSaves::BuyCyberCoins(
            coins, {[self, coins](const FunctionResult&) {
                        if (self && self->notice) {
                            self->notice("Thanks for watching: " + std::to_string(coins) +
                                         " premium coins are yours.");
                        }
                    },
                    [self](const std::string& message) {
                        if (self && self->notice) {
                            self->notice("The video's coins could not be credited: " + message);
                        }
                    }});
        return;
    }
    if (SceneSystem::hasRevivedOnce) return;
    SceneSystem::hasRevivedOnce = true;
    if (engine::Object* player = gameManager::playerReference.get()) {
        if (auto* hp = player->getComponent<health>()) hp->revivePlayer();
    }
    // A burn still ticking on the dead player may have opened the window again meanwhile: its
    // countdown must not end the revived run.
    if (gameOverWindow) gameOverWindow->setActive(false);
    if (myButton) myButton->object().setActive(false);
}

}  // namespace game
