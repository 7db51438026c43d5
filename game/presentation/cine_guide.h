#pragma once

#include "engine/routine/routine.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/ref.h"

namespace engine {
class NavAgent;
class Object;
}  // namespace engine

namespace game {

// The way-finding guide: a navigation agent that walks ahead of the player to the level's
// exit while the player keeps up, comes back while the player is far behind, and waits in
// between.
class CineGuide : public engine::Behaviour {
  public:
    engine::Ref<engine::NavAgent> AI;
    // The exit beacon's object, once found.
    engine::Ref<engine::Object> target;
    engine::Ref<engine::Object> player;
    // Designer values: the agent's speed once the exit is known, and the player's distances
    // within which the guide heads for the exit and beyond which it comes back.
    float speed = 8.0f;
    float rangeWillStartMoving = 8.0f;
    float rangeWillGetToPlayer = 16.0f;

    // How often the guide looks for the exit until it has found it.
    static constexpr float exitSearchSeconds = 0.5f;

    // Takes the player and its own agent (throws std::logic_error naming the object without
    // one) and looks for the exit.
    void start() override;
    void update() override;

  private:
    engine::Routine findExit();
};

}  // namespace game
