/*
 * Keeps a set of live components per type in step with the enable and disable notifications,
 * pairing a dense vector for drawing with a map from pointer to position so that a removal needs
 * no search.
 */
#include "engine/render/render_registry.h"

#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/post_process_volume.h"

namespace engine {

template <typename T>
void RenderRegistry::LiveSet<T>::add(T* item) {
    if (index.contains(item)) return;
    index.emplace(item, items.size());
    items.push_back(item);
}

template <typename T>
void RenderRegistry::LiveSet<T>::remove(T* item) {
    auto found = index.find(item);
    if (found == index.end()) return;
    std::size_t gap = found->second;
    index.erase(found);
    // Removing a from {a, b, c} leaves {c, b} with index[c] = 0. An item that is already last must
    // skip this, or the index entry erased above would come back.
    if (gap + 1 != items.size()) {
        items[gap] = items.back();
        index[items[gap]] = gap;
    }
    items.pop_back();
}

void RenderRegistry::componentEnabled(Component& component) {
    if (auto* mesh = dynamic_cast<MeshRenderer*>(&component)) meshes_.add(mesh);
    if (auto* light = dynamic_cast<Light*>(&component)) lights_.add(light);
    if (auto* volume = dynamic_cast<PostProcessVolume*>(&component)) volumes_.add(volume);
}

void RenderRegistry::componentDisabled(Component& component) {
    if (auto* mesh = dynamic_cast<MeshRenderer*>(&component)) meshes_.remove(mesh);
    if (auto* light = dynamic_cast<Light*>(&component)) lights_.remove(light);
    if (auto* volume = dynamic_cast<PostProcessVolume*>(&component)) volumes_.remove(volume);
}

}  // namespace engine
