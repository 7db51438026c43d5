#pragma once

#include <cstdint>

#include "engine/scene/behaviour.h"

namespace engine {
class Object;
}

namespace game {

// A rule the tutorial puts in front of the map triggers' waves. The level's tutorial canvas
// ("TutorialCanvas") carries it; a map trigger knows the tutorial only through it.
class triggerRule : public engine::Behaviour {
  public:
    // Whether the rule holds on the level being played: only then are trigger entries counted.
    virtual bool countsEntries() const = 0;
    // Shows the lesson that takes the place of the wave at trigger entry `entry` (counted from
    // 0, each lesson once) and gives it; nullptr when that entry starts its wave.
    virtual engine::Object* lessonInPlaceOfWave(int32_t entry) = 0;
};

}  // namespace game
