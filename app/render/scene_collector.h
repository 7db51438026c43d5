#pragma once

#include "app/render/render_list.h"

namespace engine {
class Runtime;
class Scene;
class MeshRenderer;
}  // namespace engine

namespace app {

// Turns what the runtime's scenes hold (the current one and the kept one) into a frame's
// render list: every live mesh renderer (character parts posed), the first live light and the
// post-processing switches. The camera is set by the caller.
class SceneCollector {
  public:
    void collect(engine::Runtime& runtime, RenderList& out, RenderSettings& settings);

  private:
    void collectMeshes(engine::Scene& scene, RenderList& out, float time);
};

// The model matrix that draws a mesh renderer's shape where its object is, `pose` applied.
glm::mat4 meshModelMatrix(const engine::MeshRenderer& mesh, const glm::mat4& world);

}  // namespace app
