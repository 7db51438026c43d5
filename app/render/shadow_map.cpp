/*
 * Renders the scene's depth as seen along a directional light into a square texture set up for
 * comparison lookups. The constructor allocates the texture and a framebuffer with no colour;
 * render then builds the light's matrix, fills the map and returns that matrix, which a later pass
 * needs to find a world point in the map.
 */
#include "app/render/shadow_map.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <stdexcept>

namespace app {
namespace {

constexpr std::string_view kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in mat4 aModel;
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * aModel * vec4(aPosition, 1.0);
}
)";

// Nothing to output: the depth is written without the fragment shader's help.
constexpr std::string_view kDepthFragment = R"(
void main() {}
)";

}  // namespace

glm::mat4 lightViewProjection(glm::vec3 direction, glm::vec3 focus, float radius, int resolution) {
    glm::vec3 along =
        glm::length(direction) > 1e-6f ? glm::normalize(direction) : glm::vec3(0.0f, -1.0f, 0.0f);
    // A light within about 8 degrees of vertical is nearly parallel to the usual up vector, which
    // would make the view's axes degenerate, so z serves as up instead.
    glm::vec3 up =
        std::abs(along.y) > 0.99f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    const float depthRange = 4.0f * radius;
    // The eye stands half the depth range behind the focus. With a radius of 10 the range is 40
    // and the eye 20 back, so casters up to 20 before or behind the focus along the light are
    // kept.
    glm::mat4 view = glm::lookAtLH(focus - along * (depthRange * 0.5f), focus, up);
    // Snap the focus to the texel grid in light space.
    glm::vec4 centre = view * glm::vec4(focus, 1.0f);
    float texel = 2.0f * radius / static_cast<float>(resolution);
    glm::vec2 snapped = glm::floor(glm::vec2(centre) / texel) * texel;
    glm::vec2 shift = snapped - glm::vec2(centre);
    glm::mat4 projection = glm::orthoLH_NO(-radius + shift.x, radius + shift.x, -radius + shift.y,
                                           radius + shift.y, 0.0f, depthRange);
    return projection * view;
}

ShadowMap::ShadowMap(int resolution, float radius)
    : resolution_(resolution),
      radius_(radius),
      depthProgram_("shadow depth", kDepthVertex, kDepthFragment),
      depth_(makeTexture()),
      framebuffer_(makeFramebuffer()) {
    glBindTexture(GL_TEXTURE_2D, depth_.id());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, resolution, resolution, 0,
                 GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    // Lookups outside the map read the border's depth of 1, and a reference of at most 1 passes
    // the less-or-equal test, so that area counts as lit.
    const float farthest[] = {1.0f, 1.0f, 1.0f, 1.0f};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, farthest);
    // Sampling returns the outcome of comparing a reference depth with the stored one, not the
    // depth itself.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.id());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_.id(), 0);
    // There is no colour attachment, so drawing to and reading from colour are both turned off.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        throw std::runtime_error("shadow map of " + std::to_string(resolution) +
                                 " texels is not a complete framebuffer");
    }
}

// Only the light's direction is used; whether it casts shadows is left to the caller. The map's
// framebuffer and viewport stay bound on return, so the next pass must set its own.
glm::mat4 ShadowMap::render(const MeshSet& meshes, const DirectionalLightData& light,
                            glm::vec3 focus) {
    glm::mat4 matrix = lightViewProjection(light.direction, focus, radius_, resolution_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.id());
    glViewport(0, 0, resolution_, resolution_);
    glEnable(GL_DEPTH_TEST);
    // The clear below obeys the depth mask, so writing must be on first.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths slightly away from the light, more on steep surfaces, so that lit
    // surfaces do not shadow themselves.
    glPolygonOffset(2.0f, 4.0f);
    // Planes have one side; drawing both keeps a floor seen from below casting its shadow.
    glDisable(GL_CULL_FACE);
    depthProgram_.use();
    depthProgram_.set("uLightViewProjection", matrix);
    meshes.draw();
    glDisable(GL_POLYGON_OFFSET_FILL);
    return matrix;
}

}  // namespace app
