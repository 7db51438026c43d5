#include "app/render/instanced_mesh.h"

#include <cstddef>

namespace app {
namespace {

const void* offset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

}  // namespace

InstancedMesh::InstancedMesh(const MeshGeometry& geometry)
    : vertexArray_(makeVertexArray()),
      vertices_(makeBuffer()),
      indices_(makeBuffer()),
      instances_(makeBuffer()),
      indexCount_(static_cast<GLsizei>(geometry.indices.size())) {
    glBindVertexArray(vertexArray_.id());

    glBindBuffer(GL_ARRAY_BUFFER, vertices_.id());
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(geometry.vertices.size() * sizeof(MeshVertex)),
                 geometry.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          offset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          offset(offsetof(MeshVertex, normal)));

    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.id());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(geometry.indices.size() * sizeof(std::uint16_t)),
                 geometry.indices.data(), GL_STATIC_DRAW);

    glBindBuffer(GL_ARRAY_BUFFER, instances_.id());
    for (GLuint column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(2 + column);
        glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              offset(offsetof(MeshInstance, model) + column * sizeof(glm::vec4)));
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

    glBindVertexArray(0);
}

void InstancedMesh::upload(std::span<const MeshInstance> instances) {
    instanceCount_ = static_cast<GLsizei>(instances.size());
    if (instances.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instances_.id());
    auto bytes = static_cast<GLsizeiptr>(instances.size_bytes());
    if (instances.size() > instanceCapacity_) {
        instanceCapacity_ = instances.size() * 2;
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(MeshInstance)), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances.data());
}

void InstancedMesh::draw() const {
    if (instanceCount_ == 0) return;
    glBindVertexArray(vertexArray_.id());
    glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_SHORT, nullptr, instanceCount_);
}

}  // namespace app
