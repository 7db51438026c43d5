/*
 * Builds a template from a name and a recipe, refusing an empty one of either, so build() has
 * something to call.
 */
#include "engine/scene/template.h"

#include <fmt/format.h>

#include <stdexcept>

namespace engine {

Template::Template(std::string name, Recipe recipe)
    : name_(std::move(name)), recipe_(std::move(recipe)) {
    if (name_.empty()) throw std::invalid_argument("a template needs a name");
    if (!recipe_) throw std::invalid_argument(fmt::format("template '{}' has no recipe", name_));
}

}  // namespace engine
