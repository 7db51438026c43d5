/*
 * Keeps one shape's two forms and its instances in GL buffers. The constructor builds a vertex
 * array per form, and both read the same instance buffer, so one upload serves the lit and the
 * shadow draw. An upload replaces the previous instances and sets the count that later draws use.
 */
#include "app/render/instanced_mesh.h"

#include <algorithm>
#include <cstddef>

namespace app {
namespace {

const void* offset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

}  // namespace

InstancedMesh::InstancedMesh(const MeshGeometry& lit, const MeshGeometry& shadow)
    : instances_(makeBuffer()), lit_(makeForm(lit)), shadow_(makeForm(shadow)) {}

// Reads `instances_`, which must be created before the forms; its place ahead of them among the
// members ensures that.
InstancedMesh::Form InstancedMesh::makeForm(const MeshGeometry& geometry) const {
    Form form{makeVertexArray(), makeBuffer(), makeBuffer(),
              static_cast<GLsizei>(geometry.indices.size())};
    glBindVertexArray(form.vertexArray.id());

    glBindBuffer(GL_ARRAY_BUFFER, form.vertices.id());
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(geometry.vertices.size() * sizeof(MeshVertex)),
                 geometry.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          offset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          offset(offsetof(MeshVertex, normal)));

    // The index buffer binding is stored in the bound vertex array, so this must come while the
    // form's own array is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, form.indices.id());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(geometry.indices.size() * sizeof(std::uint16_t)),
                 geometry.indices.data(), GL_STATIC_DRAW);

    glBindBuffer(GL_ARRAY_BUFFER, instances_.id());
    // A matrix attribute takes four locations, one per column: column 2 goes to location 4, 32
    // bytes into `model`.
    for (GLuint column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(2 + column);
        glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              offset(offsetof(MeshInstance, model) + column * sizeof(glm::vec4)));
        // A divisor of 1 advances the attribute once per instance instead of once per vertex.
        glVertexAttribDivisor(2 + column, 1);
    }
    glEnableVertexAttribArray(6);
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          offset(offsetof(MeshInstance, colour)));
    glVertexAttribDivisor(6, 1);
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          offset(offsetof(MeshInstance, emissive)));
    glVertexAttribDivisor(7, 1);

    // Unbinding keeps later index buffer bindings from changing this form.
    glBindVertexArray(0);
    return form;
}

void InstancedMesh::upload(std::span<const MeshInstance> instances) {
    // Set before the early return, so an empty upload makes the next draws draw nothing.
    instanceCount_ = static_cast<GLsizei>(instances.size());
    if (instances.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instances_.id());
    // Doubling spares reallocation as counts creep up: 10 instances make room for 20, and 21 then
    // make room for 42. The buffer name stays the same, so the vertex arrays remain valid.
    if (instances.size() > instanceCapacity_) {
        instanceCapacity_ = instances.size() * 2;
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(MeshInstance)), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instances.size_bytes()),
                    instances.data());
}

void InstancedMesh::drawForm(const Form& form, GLsizei count) const {
    if (count <= 0) return;
    glBindVertexArray(form.vertexArray.id());
    glDrawElementsInstanced(GL_TRIANGLES, form.indexCount, GL_UNSIGNED_SHORT, nullptr, count);
}

void InstancedMesh::draw() const {
    drawForm(lit_, instanceCount_);
}

void InstancedMesh::drawShadow(size_t count) const {
    // The minimum is taken as size_t, since the default `count` would not fit a GLsizei.
    drawForm(shadow_, static_cast<GLsizei>(std::min(static_cast<size_t>(instanceCount_), count)));
}

}  // namespace app
