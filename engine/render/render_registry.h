#pragma once
// RenderRegistry: the scene's live mesh renderers, lights and post-processing volumes, kept up to
// date from the scene's notifications, so that drawing a frame visits only what is visible. Created
// by the renderer with scene.module<RenderRegistry>() on the scene's first drawn frame.

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/scene/scene_module.h"

namespace engine {

class MeshRenderer;
class Light;
class PostProcessVolume;

class RenderRegistry : public SceneModule {
  public:
    explicit RenderRegistry(Scene& scene) : SceneModule(scene) {}

    // Enabled mesh renderers on active objects, in the order they went live (a removal moves
    // the last one into the gap).
    const std::vector<MeshRenderer*>& meshRenderers() const { return meshes_.items; }
    const std::vector<Light*>& lights() const { return lights_.items; }
    const std::vector<PostProcessVolume*>& postProcessVolumes() const { return volumes_.items; }

    void componentEnabled(Component& component) override;
    void componentDisabled(Component& component) override;

  private:
    template <typename T>
    struct LiveSet {
        std::vector<T*> items;
        std::unordered_map<T*, std::size_t> index;
        void add(T* item);
        void remove(T* item);
    };

    LiveSet<MeshRenderer> meshes_;
    LiveSet<Light> lights_;
    LiveSet<PostProcessVolume> volumes_;
};

}  // namespace engine
