/*
 * Lists a skin's bone names and moves the skin to another skeleton by matching them, with each
 * bone keeping its index.
 */
#include "engine/animation/skinned_mesh.h"

#include "engine/scene/object.h"

#include <functional>

namespace engine {

std::vector<std::string> SkinnedMesh::boneNames() const {
    std::vector<std::string> names;
    names.reserve(bones_.size());
    for (const Ref<Object>& bone : bones_)
        names.push_back(bone ? bone->name() : std::string());
    return names;
}

void SkinnedMesh::rebindByName(Object& skeletonRoot) {
    std::vector<Object*> nodes;
    const std::function<void(Object&)> collect = [&](Object& node) {
        nodes.push_back(&node);
        for (Transform* child : node.transform().children())
            collect(child->object());
    };
    collect(skeletonRoot);

    // Filled beside bones_, because the wanted names are still read from the old bones during the
    // search. Entries without a match simply stay empty.
    std::vector<Ref<Object>> rebound(bones_.size());
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        if (!bones_[i]) continue;
        const std::string& wanted = bones_[i]->name();
        for (Object* node : nodes) {
            // Deliberately runs on after a match, so a later node of the same name replaces an
            // earlier one.
            if (node->name() == wanted) rebound[i] = Ref<Object>(node);
        }
    }
    bones_ = std::move(rebound);
}

}  // namespace engine
