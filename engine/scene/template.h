#pragma once
// Template: a named recipe that builds an object tree with its components and designer values.
// Scene::instantiate makes the root object (named after the template), places it, runs the
// recipe on it and then runs the same handlers as for any new object: awake for every new
// component of the tree, then onEnable, and start before the first frame update.

#include <functional>
#include <string>
#include <utility>

namespace engine {

class Object;

class Template {
  public:
    using Recipe = std::function<void(Object& root)>;

    // Throws std::invalid_argument when the name is empty or the recipe is missing.
    Template(std::string name, Recipe recipe);

    const std::string& name() const { return name_; }
    void build(Object& root) const { recipe_(root); }

  private:
    std::string name_;
    Recipe recipe_;
};

}  // namespace engine
