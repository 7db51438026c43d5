#pragma once

#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace engine::ui {
class Text;
}

namespace game {

// One row of the friends list: the friend's display name.
class FriendsListingPrefab : public engine::Behaviour {
  public:
    engine::Ref<engine::ui::Text> playerNameText;
};

}  // namespace game
