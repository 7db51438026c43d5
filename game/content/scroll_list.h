#pragma once

#include <string>

#include "engine/math/math.h"

namespace engine {
class Object;
}

namespace game::menuWidgets {

// A vertical scroll list at `position` (centre, relative to the parent's centre) of `size`
// canvas units: a viewport with a ScrollView over a content object that stacks its rows from
// the top. Returns the content object, the parent of the rows.
engine::Object& scrollList(engine::Object& parent, const std::string& name, engine::Vec2 position,
                           engine::Vec2 size);

}  // namespace game::menuWidgets
