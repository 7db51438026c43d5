#pragma once

#include "app/render/render_list.h"

namespace engine {
class Runtime;
class Scene;
class MeshRenderer;
}  // namespace engine

namespace app {

class Frustum;

// Turns what the runtime's scenes hold (the current one and the kept one) into a frame's
// render list: the main camera's view (and its background and shadow switch), every live mesh
// renderer (character parts posed by their animators), the particles of every live emitter,
// the first live light and the post-processing switches.
class SceneCollector {
  public:
    void collect(engine::Runtime& runtime, RenderList& out, RenderSettings& settings);

  private:
    // Leaves out shapes outside `frustum` (none: keeps all).
    void collectMeshes(engine::Scene& scene, RenderList& out, const Frustum* frustum);
    void collectParticles(engine::Scene& scene, RenderList& out);
};

// The model matrix that draws a mesh renderer's shape placed by `world` (its object's
// placement, posed for body parts).
glm::mat4 meshModelMatrix(const engine::MeshRenderer& mesh, const glm::mat4& world);

}  // namespace app
