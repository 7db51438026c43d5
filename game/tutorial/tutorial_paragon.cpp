/*
 * Sums the four upgrade levels each frame, where a sum of 0 means nothing bought, and switches the
 * hint accordingly.
 */
#include "game/tutorial/tutorial_paragon.h"

#include "engine/scene/object.h"
#include "game/online/play_fab_saves.h"

namespace game {

void tutorialParagon::update() {
    const bool noneBought = PlayFabSaves::maxHealth + PlayFabSaves::damagePerBullet +
                                PlayFabSaves::armor + PlayFabSaves::DOTArmor ==
                            0;
    const bool stageDone = PlayFabSaves::highestDifficulty == hintDifficulty;
    // At another difficulty the arrows keep their state, while the hint is hidden.
    if (stageDone) {
        for (const auto& arrow : paragonArrow)
            if (arrow) arrow->setActive(noneBought);
    }
    if (engine::Object* hint = tutorialObj.get()) hint->setActive(noneBought && stageDone);
}

}  // namespace game
