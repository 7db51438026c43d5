#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "game/content/map_block_designs.h"

namespace engine {
class Template;
}

namespace game {

// The object templates of the map blocks, one per design: a root carrying MapBlock, the level
// geometry as boxes with static colliders, the block's places as empty objects, the blocker
// (built inactive, so the navigation build never sees it), the wave trigger, the prop groups
// and, on end blocks, the navigation surface and the exit.
class mapBlockTemplates {
  public:
    explicit mapBlockTemplates(mapBlockDesigns designs);

    const mapBlockDesigns& designs() const { return designs_; }
    // The template of the named block, or nullptr.
    std::shared_ptr<const engine::Template> find(std::string_view name) const;

  private:
    mapBlockDesigns designs_;
    std::map<std::string, std::shared_ptr<const engine::Template>, std::less<>> templates_;
};

}  // namespace game
