#pragma once
// SkinnedMesh: a model's skin and the ordered list of bones that deform it. Bones are named
// objects under the model's root; an entry may be empty (the skin then ignores that bone).
// The renderer poses the skin from its bones' world placements.

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <string>
#include <vector>

namespace engine {

class Object;

class SkinnedMesh : public Component {
  public:
    // What the renderer draws for the skin (a model name from the assets).
    std::string mesh;

    const std::vector<Ref<Object>>& bones() const { return bones_; }
    void setBones(std::vector<Ref<Object>> bones) { bones_ = std::move(bones); }
    // Names of the bones in order ("" for an empty entry or a destroyed bone).
    std::vector<std::string> boneNames() const;

    // Rebinds the skin onto another skeleton with the same bone names: entry i becomes the
    // object under `skeletonRoot` (itself included, inactive objects too) named like bone i,
    // searching depth first in hierarchy order; when several match, the last one found wins,
    // and when none does the entry is left empty. The list keeps its length.
    void rebindByName(Object& skeletonRoot);

  private:
    std::vector<Ref<Object>> bones_;
};

}  // namespace engine
