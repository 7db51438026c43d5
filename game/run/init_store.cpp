/*
 * Prepares settings and services, then hands over to the main menu; the defaults are written
 * before the frame rate is read from them.
 */
#include "game/run/init_store.h"

#include "engine/platform/prefs.h"
#include "engine/scene/runtime.h"
#include "engine/services/rewarded_video.h"
#include "game/core/display_prefs.h"

namespace game {

initStore::initStore() : gameId(engine::RewardedVideoSettings{}.defaultGameId) {}

void initStore::start() {
    engine::Prefs& prefs = runtime().prefs();
    // Only missing keys are written, so choices already saved survive each start.
    for (const char* off : {"HighFPS", "LowRes", "Bloom"})
        if (!prefs.has(off)) prefs.setInt(off, 0);
    if (!prefs.has("Shadows")) prefs.setInt("Shadows", 1);
    prefs.save();

    runtime().setTargetFrameRate(prefs.getInt("HighFPS") == 1 ? 60 : 30);
    engine::RewardedVideo::of(runtime()).initialize(gameId);
    runtime().loadScene(1);
}

}  // namespace game
