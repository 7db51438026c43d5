#pragma once

#include <glm/mat4x4.hpp>

#include "app/render/gl_handles.h"
#include "app/render/mesh_set.h"
#include "app/render/shader_program.h"

namespace app {

// Depth of the scene as seen from the directional light, over a square region around a focus
// point. Meshes outside the region cast no shadow.
class ShadowMap {
  public:
    explicit ShadowMap(int resolution = 1024, float radius = 28.0f);

    // Renders the uploaded meshes into the depth texture and returns the world-to-light-clip
    // matrix that the lit pass uses to look the depth up.
    glm::mat4 render(const MeshSet& meshes, const DirectionalLightData& light, glm::vec3 focus);
    GLuint depthTexture() const { return depth_.id(); }

  private:
    int resolution_;
    float radius_;
    ShaderProgram depthProgram_;
    GlTexture depth_;
    GlFramebuffer framebuffer_;
};

// World-to-light-clip matrix for a light travelling along `direction`, centred on `focus`
// (snapped to whole shadow texels so the shadows do not shimmer while the camera moves).
glm::mat4 lightViewProjection(glm::vec3 direction, glm::vec3 focus, float radius, int resolution);

}  // namespace app
