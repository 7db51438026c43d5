/*
 * Uploads a draw list's vertices into one streaming buffer and issues a draw call per batch, in
 * list order so later batches blend over earlier ones. The constructor fixes the vertex layout and
 * a 1x1 white texture, which lets plain and textured batches share one shader. Positions stay in
 * UI pixels until the projection, while clips are converted to framebuffer pixels by hand.
 */
#include "app/render/ui_renderer.h"

#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>

namespace app {
namespace {

constexpr std::string_view kVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColour;
void main() {
    vUv = aUv;
    vColour = aColour;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

constexpr std::string_view kFragment = R"(
in vec2 vUv;
in vec4 vColour;
out vec4 fragColour;
uniform sampler2D uTexture;
void main() {
    fragColour = texture(uTexture, vUv) * vColour;
}
)";

}  // namespace

UiRenderer::UiRenderer()
    : program_("user interface", kVertex, kFragment),
      vertexArray_(makeVertexArray()),
      vertices_(makeBuffer()),
      white_(makeTexture()) {
    // The vertex array remembers the buffer bound at each glVertexAttribPointer call, so vertices_
    // must be bound first. The locations and component counts must match the shader inputs and
    // UiVertex.
    glBindVertexArray(vertexArray_.id());
    glBindBuffer(GL_ARRAY_BUFFER, vertices_.id());
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<const void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<const void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<const void*>(offsetof(UiVertex, colour)));
    glBindVertexArray(0);

    const unsigned char whitePixel[] = {255, 255, 255, 255};
    glBindTexture(GL_TEXTURE_2D, white_.id());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePixel);
    setTextureSampling(GL_NEAREST, GL_NEAREST);
}

void UiRenderer::draw(const UiDrawList& list, glm::ivec2 framebufferSize, float scale) {
    if (list.vertices().empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, vertices_.id());
    // Capacity counts vertices, not bytes. Doubling on growth avoids reallocating for each
    // slightly longer list, and the buffer keeps its name, so the vertex array stays valid.
    if (list.vertices().size() > capacity_) {
        capacity_ = list.vertices().size() * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(UiVertex)),
                     nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0,
                    static_cast<GLsizeiptr>(list.vertices().size() * sizeof(UiVertex)),
                    list.vertices().data());

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colour uses ordinary alpha blending, while alpha has a source factor of one so that coverage
    // accumulates in the target instead of being multiplied by itself.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.use();
    auto size = glm::vec2(framebufferSize);
    program_.set("uProjection",
                 glm::ortho(0.0f, size.x / scale, size.y / scale, 0.0f, -1.0f, 1.0f));
    program_.set("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vertexArray_.id());
    for (const UiBatch& batch : list.batches()) {
        if (batch.clip) {
            glEnable(GL_SCISSOR_TEST);
            // Rounding outwards keeps partly covered edge pixels. Scissor boxes count y from the
            // bottom: at scale 2 in a 600 pixel high framebuffer, a clip of y 10..50 becomes
            // 20..100, so the box starts at 500 and is 80 high.
            glm::vec2 min = glm::floor(batch.clip->min * scale);
            glm::vec2 max = glm::ceil(batch.clip->max * scale);
            glScissor(static_cast<GLint>(min.x), static_cast<GLint>(size.y - max.y),
                      static_cast<GLsizei>(max.x - min.x), static_cast<GLsizei>(max.y - min.y));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, batch.texture != 0 ? batch.texture : white_.id());
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.firstVertex),
                     static_cast<GLsizei>(batch.vertexCount));
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
}

}  // namespace app
