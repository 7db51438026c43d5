/*
 * Ties GL objects to C++ scope: a make function asks GL for one name and wraps it in a handle
 * whose type carries the matching delete function. Buffer and texture handles are therefore
 * different types, and a handle stores nothing but its name. Zero means empty throughout. Deleting
 * calls GL, so the context must still be current when a handle holding a name is reset or
 * destroyed.
 */
#pragma once

#include <utility>

#include "app/render/gl.h"

namespace app {

// Owns one GL object name and deletes it on destruction. Move-only.
template <void (*Delete)(GLuint)>
class GlHandle {
  public:
    GlHandle() = default;
    explicit GlHandle(GLuint id) : id_(id) {}
    GlHandle(const GlHandle&) = delete;
    GlHandle& operator=(const GlHandle&) = delete;
    // The source is left at 0, so its destructor deletes nothing and the name keeps a single
    // owner.
    GlHandle(GlHandle&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
    GlHandle& operator=(GlHandle&& other) noexcept {
        // Without this check, moving a handle onto itself would delete its name and leave it
        // empty.
        if (this != &other) {
            reset();
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    ~GlHandle() { reset(); }

    GLuint id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    // Clearing the name afterwards makes a second reset, or the destructor after a reset, do
    // nothing.
    void reset() {
        if (id_ != 0) Delete(id_);
        id_ = 0;
    }

  private:
    GLuint id_ = 0;
};

namespace gl_delete {
inline void buffer(GLuint id) {
    glDeleteBuffers(1, &id);
}
inline void vertexArray(GLuint id) {
    glDeleteVertexArrays(1, &id);
}
inline void texture(GLuint id) {
    glDeleteTextures(1, &id);
}
inline void framebuffer(GLuint id) {
    glDeleteFramebuffers(1, &id);
}
inline void program(GLuint id) {
    glDeleteProgram(id);
}
inline void renderbuffer(GLuint id) {
    glDeleteRenderbuffers(1, &id);
}
}  // namespace gl_delete

using GlBuffer = GlHandle<gl_delete::buffer>;
using GlVertexArray = GlHandle<gl_delete::vertexArray>;
using GlTexture = GlHandle<gl_delete::texture>;
using GlFramebuffer = GlHandle<gl_delete::framebuffer>;
using GlProgram = GlHandle<gl_delete::program>;
using GlRenderbuffer = GlHandle<gl_delete::renderbuffer>;

// A new GL object name from one of the glGen* functions.
template <typename Handle, void (*Generate)(GLsizei, GLuint*)>
Handle generateHandle() {
    GLuint id = 0;
    Generate(1, &id);
    return Handle(id);
}

inline GlBuffer makeBuffer() {
    return generateHandle<GlBuffer, glGenBuffers>();
}
inline GlVertexArray makeVertexArray() {
    return generateHandle<GlVertexArray, glGenVertexArrays>();
}
inline GlTexture makeTexture() {
    return generateHandle<GlTexture, glGenTextures>();
}
inline GlFramebuffer makeFramebuffer() {
    return generateHandle<GlFramebuffer, glGenFramebuffers>();
}
inline GlRenderbuffer makeRenderbuffer() {
    return generateHandle<GlRenderbuffer, glGenRenderbuffers>();
}

}  // namespace app
