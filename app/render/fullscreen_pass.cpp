/*
 * Draws one oversized triangle whose corners come from the vertex number alone, so no vertex
 * buffer is needed.
 */
#include "app/render/fullscreen_pass.h"

namespace app {
namespace {

// Vertices 0, 1 and 2 land at (-1,-1), (3,-1) and (-1,3), so `vUv` runs 0 to 1 across the
// viewport.
constexpr std::string_view kVertex = R"(
out vec2 vUv;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

}  // namespace

FullscreenPass::FullscreenPass(std::string name, std::string_view fragmentSource)
    : program_(std::move(name), kVertex, fragmentSource), emptyVertexArray_(makeVertexArray()) {}

const ShaderProgram& FullscreenPass::use() const {
    program_.use();
    return program_;
}

void FullscreenPass::draw() const {
    glBindVertexArray(emptyVertexArray_.id());
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

}  // namespace app
