#pragma once

#include <limits>
#include <span>

#include "app/render/gl_handles.h"
#include "app/render/mesh_geometry.h"
#include "app/render/render_list.h"

namespace app {

// A unit shape on the GPU, in a form for the lit view and a form for its ground shadows that
// share one growing per-instance buffer. Attribute locations are shared by every program that draws
// meshes: 0 position, 1 normal, 2-5 model matrix, 6 colour, 7 emissive.
class InstancedMesh {
  public:
    InstancedMesh(const MeshGeometry& lit, const MeshGeometry& shadow);

    // Uploads the instances; the next draws draw them.
    void upload(std::span<const MeshInstance> instances);
    void draw() const;
    // The same instances in the shadow form: the first `count` of them, at most all.
    void drawShadow(size_t count = std::numeric_limits<size_t>::max()) const;

  private:
    struct Form {
        GlVertexArray vertexArray;
        GlBuffer vertices;
        GlBuffer indices;
        GLsizei indexCount = 0;
    };
    Form makeForm(const MeshGeometry& geometry) const;
    void drawForm(const Form& form, GLsizei count) const;

    GlBuffer instances_;
    Form lit_;
    Form shadow_;
    GLsizei instanceCount_ = 0;
    size_t instanceCapacity_ = 0;
};

}  // namespace app
