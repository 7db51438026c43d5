#pragma once

#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace engine::ui {
class Text;
}

namespace game {

// One row of a leaderboard: rank, name and score labels. The rank label may be absent; the
// row's root carries the background image whose colour tells the player's own row apart.
class LeaderboardListing : public engine::Behaviour {
  public:
    engine::Ref<engine::ui::Text> playerRankText;
    engine::Ref<engine::ui::Text> playerNameText;
    engine::Ref<engine::ui::Text> playerScoreText;
};

}  // namespace game
