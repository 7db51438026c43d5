#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"
#include "engine/services/rewarded_video.h"

namespace engine {
class Object;
namespace ui {
class Button;
}
}  // namespace engine

namespace game {

// A button that plays a rewarded video. The coins kind (myButton set by the designer, in the
// menu's store) grants rewardValue premium coins and is offered only when the stored start
// counter "ReminderCycle" stands at 3; the revive kind (on the game-over window) revives the
// dead player once per run. Either is shown, and clickable, only while its video is ready: a
// button hidden while a video played comes back as soon as the next one is ready.
class AdReward : public engine::Behaviour, public engine::RewardedVideoListener {
  public:
    engine::Ref<engine::ui::Button> myButton;
    int32_t rewardValue = 0;
    bool revive = false;
    // Closed when a revive video starts, opened again when it does not finish.
    engine::Ref<engine::Object> gameOverWindow;
    std::string myPlacementId = "rewardedVideo";
    // Tells the player what the coins kind's video earned once the backend has credited it,
    // or why it has not (the menu shows a notice popup); nothing is told when empty.
    std::function<void(const std::string&)> notice;

    static constexpr const char* reminderKey = "ReminderCycle";
    // The coins button is offered when the counter stands here; it counts 0 to 9.
    static constexpr int32_t reminderOffer = 3;
    static constexpr int32_t reminderWrap = 10;
    static constexpr const char* failedWarning = "The ad did not finish due to an error.";
    static constexpr const char* unfinishedNotice =
        "The video did not finish, so it earned nothing. Try again when it is offered.";

    // Decides the offer, advances the counter, binds the click and listens to the service.
    // Throws std::logic_error naming the object when the revive kind has no button of its own.
    void start() override;
    // The revive kind is offered again each time its window opens, while the revive is unused.
    void onEnable() override;

    void ShowRewardedVideo();

    void onPlacementReady(const std::string& placementId) override;
    void onVideoFinished(const std::string& placementId, engine::ShowResult result) override;

  private:
    bool offered() const;
    // Shows the button, clickable, exactly while the offer stands and the video is ready.
    void offer();

    // The offer as decided when the button came up (the coins kind) or its window opened (the
    // revive kind): a video that becomes ready later shows the button only if it stands.
    bool offerStands_ = false;
};

}  // namespace game
