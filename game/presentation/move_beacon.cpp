/*
 * Looks up the guide once, shortly after start, and then moves the beacon's own transform every
 * frame or in jumps, depending on whether an enemy is targeted.
 */
#include "game/presentation/move_beacon.h"

#include "engine/scene/object.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "game/core/game_manager.h"
#include "game/presentation/cine_guide.h"

namespace game {

void moveBeacon::start() {
    startRoutine(findGuide());
}

engine::Routine moveBeacon::findGuide() {
    co_await engine::seconds(findGuideSeconds);
    const int32_t d = gameManager::difficultyModifier;
    if (d < firstGuidedDifficulty || d > lastGuidedDifficulty) co_return;
    if (CineGuide* found = scene().findFirst<CineGuide>()) guide = &found->object();
}

void moveBeacon::update() {
    engine::Object* followed = guide.get();
    if (!followed || gameManager::nearestEnemy) {
        transform().setPosition(hidden);
        return;
    }
    // The timer stands still while hidden, so a beacon hidden at 0.5 s reappears only after
    // another 0.25 s of play.
    timer += runtime().time().deltaTime();
    if (timer > jumpSeconds) {
        timer = 0.0f;
        transform().setPosition(followed->transform().position());
    }
}

}  // namespace game
