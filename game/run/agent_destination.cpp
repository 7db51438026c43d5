/*
 * Sends an agent anew only when it has no destination or the point lies more than 0.5 from the one
 * last set.
 */
#include "game/run/agent_destination.h"

#include "engine/navigation/nav_agent.h"

namespace game {

void sendAgent(engine::NavAgent& agent, engine::Vec3 point) {
    const auto current = agent.destination();
    if (current && engine::distance(*current, point) <= agentDestinationSlack) return;
    agent.setDestination(point);
}

}  // namespace game
