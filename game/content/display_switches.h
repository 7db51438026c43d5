#pragma once

#include "engine/math/math.h"

namespace engine {
class Object;
}

namespace game {

// The four display switches as toggles on `parent`, two by two around `centre`: "HighFPS"
// ("60 FPS"), "HighRes" ("High resolution"), "Bloom" and "Shadows", each with the `setFPS`
// that serves it, and under them the "Version" label that shows the application's version.
// The level's pause panel and the main menu's settings both hold them.
void addDisplaySwitches(engine::Object& parent, engine::Vec2 centre);

}  // namespace game
