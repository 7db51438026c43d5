#pragma once

#include "engine/math/math.h"

namespace engine {
class NavAgent;
}

namespace game {

// How far a destination may drift before an agent that walks to it is sent anew.
inline constexpr float agentDestinationSlack = 0.5f;

// Sends the agent to `point` unless it already walks to a point within agentDestinationSlack
// of it. Sending an agent anew restarts its path search, and one restarted every frame only
// ever follows the first few steps of a search, which can strand it behind a wall.
void sendAgent(engine::NavAgent& agent, engine::Vec3 point);

}  // namespace game
