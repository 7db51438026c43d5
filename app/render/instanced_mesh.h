#pragma once

#include <span>

#include "app/render/gl_handles.h"
#include "app/render/mesh_geometry.h"
#include "app/render/render_list.h"

namespace app {

// A unit shape on the GPU with a growing per-instance buffer. Attribute locations are shared by
// every program that draws meshes: 0 position, 1 normal, 2-5 model matrix, 6 colour, 7 emissive.
class InstancedMesh {
  public:
    explicit InstancedMesh(const MeshGeometry& geometry);

    // Uploads the instances; the next draw() draws them.
    void upload(std::span<const MeshInstance> instances);
    void draw() const;

  private:
    GlVertexArray vertexArray_;
    GlBuffer vertices_;
    GlBuffer indices_;
    GlBuffer instances_;
    GLsizei indexCount_ = 0;
    GLsizei instanceCount_ = 0;
    size_t instanceCapacity_ = 0;
};

}  // namespace app
