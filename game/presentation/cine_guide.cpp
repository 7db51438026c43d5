/*
 * Steers a navigation agent between the level's exit and the player. start() launches findExit(),
 * which polls the scene until an exit turns up; update() gives no orders until both are known,
 * then chooses by the player's distance each frame.
 */
#include "game/presentation/cine_guide.h"

#include "engine/navigation/nav_agent.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "game/core/game_manager.h"
#include "game/run/agent_destination.h"
#include "game/run/exit_beacon.h"

namespace game {

void CineGuide::start() {
    // Taken once, so the player must be registered before this runs.
    player = gameManager::playerReference;
    AI = &object().requiredComponent<engine::NavAgent>("CineGuide", "a navigation agent");
    startRoutine(findExit());
}

engine::Routine CineGuide::findExit() {
    while (!target) {
        if (exitBeacon* exit = scene().findFirst<exitBeacon>()) target = &exit->object();
        co_await engine::seconds(exitSearchSeconds);
    }
    AI->speed = speed;
}

void CineGuide::update() {
    engine::Object* exit = target.get();
    engine::Object* followed = player.get();
    if (!exit || !followed) return;
    const float d = engine::distance(transform().position(), followed->transform().position());
    // With the default ranges, a player 5 units away sends the guide to the exit, 20 units brings
    // it back, and 8 to 16 stops it.
    if (d < rangeWillStartMoving) {
        sendAgent(*AI, exitBeacon::approachPoint(exit->transform()));
        AI->setStopped(false);
    } else if (d > rangeWillGetToPlayer) {
        sendAgent(*AI, followed->transform().position());
        AI->setStopped(false);
    } else {
        AI->setStopped(true);
    }
}

}  // namespace game
