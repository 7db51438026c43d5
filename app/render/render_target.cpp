/*
 * Keeps an off-screen framebuffer matched to the size asked for at each bind. The constructor only
 * stores the settings; the GL objects are made in create, which bind calls when the size differs,
 * so the texture and framebuffer are usable only after a first bind.
 */
#include "app/render/render_target.h"

#include <glm/common.hpp>
#include <stdexcept>
#include <string>

namespace app {

RenderTarget::RenderTarget(GLenum colourFormat, bool withDepth, GLenum filter)
    : colourFormat_(colourFormat), withDepth_(withDepth), filter_(filter) {}

void RenderTarget::bind(glm::ivec2 size) {
    // A zero-sized attachment would make the framebuffer incomplete. As size_ starts at 0x0, the
    // clamped size also differs from it on the first bind, which forces creation.
    size = glm::max(size, glm::ivec2(1));
    if (size != size_) create(size);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.id());
    glViewport(0, 0, size_.x, size_.y);
}

void RenderTarget::create(glm::ivec2 size) {
    size_ = size;
    framebuffer_ = makeFramebuffer();
    colour_ = makeTexture();
    glBindTexture(GL_TEXTURE_2D, colour_.id());
    // The internal format decides the storage; GL_RGBA and GL_FLOAT only describe pixel data, and
    // none is passed.
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(colourFormat_), size.x, size.y, 0, GL_RGBA,
                 GL_FLOAT, nullptr);
    setTextureSampling(filter_, filter_);

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.id());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_.id(), 0);
    if (withDepth_) {
        depth_ = makeRenderbuffer();
        glBindRenderbuffer(GL_RENDERBUFFER, depth_.id());
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  depth_.id());
    }
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        throw std::runtime_error("off-screen target of " + std::to_string(size.x) + "x" +
                                 std::to_string(size.y) + " pixels is incomplete (status " +
                                 std::to_string(status) + ")");
    }
}

}  // namespace app
