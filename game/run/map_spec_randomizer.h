#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/behaviour.h"

namespace engine {
class Template;
}

namespace game {

struct mapSpec;

// The block templates of a range of map data entries.
struct levelMap {
    // The half-open range of map data entries it fills.
    int32_t startIndex = 0;
    int32_t endIndex = 0;
    std::vector<std::shared_ptr<const engine::Template>> startTiles;
    std::vector<std::shared_ptr<const engine::Template>> midTiles;
    std::vector<std::shared_ptr<const engine::Template>> endTiles;
};

// The enemy templates of one element.
struct enemyMap {
    std::vector<std::shared_ptr<const engine::Template>> element;
};

// Fills ranges of the map data, when its object starts, with the ranges' block templates and
// waves drawn from the six enemy groups: every wave of a range shares one main group.
class MapSpecRandomizer : public engine::Behaviour {
  public:
    static constexpr int32_t groupCount = 6;
    // The pools it fills; pool 0 (the start block) and those after keep their designed values.
    static constexpr int32_t firstPool = 1;
    static constexpr int32_t lastPool = 3;

    std::shared_ptr<mapSpec> mapspec;
    // Indexed by the element index.
    std::vector<enemyMap> enemy;
    std::vector<levelMap> data;

    // Throws std::invalid_argument naming the object and the field, before anything is
    // filled, when the map data lacks an entry of a range or an entry has fewer than four
    // pools, when a range has no tiles, or when there are not six non-empty enemy groups.
    void start() override;

  private:
    void checkData() const;
    void fill(const levelMap& range);
};

}  // namespace game
