#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/behaviour.h"

namespace engine {
class Template;
}

namespace game {

// Scenery scatter: when created, places PrefabNum random templates of Prefabs at PosY over the
// square from 70 to 930 on x and z, each turned about the vertical axis at random.
class InitDemo_1 : public engine::Behaviour {
  public:
    std::vector<std::shared_ptr<const engine::Template>> Prefabs;
    int32_t PrefabNum = 0;
    float PosY = 0.0f;

    // The square the scatter covers on x and on z.
    static constexpr float lowestCoordinate = 70.0f;
    static constexpr float highestCoordinate = 930.0f;

    // Throws std::invalid_argument naming the object when PrefabNum is negative, or when props
    // are asked for and Prefabs is empty or holds a missing template.
    void awake() override;
};

}  // namespace game
