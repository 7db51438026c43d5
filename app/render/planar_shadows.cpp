#include "app/render/planar_shadows.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace app {
namespace {

constexpr std::string_view kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in mat4 aModel;
uniform mat4 uViewProjection;
uniform mat4 uShadowProjection;
void main() {
    gl_Position = uViewProjection * (uShadowProjection * (aModel * vec4(aPosition, 1.0)));
}
)";

constexpr std::string_view kFragment = R"(
out vec4 fragColour;
uniform vec3 uShade;
void main() {
    fragColour = vec4(uShade, 1.0);
}
)";

// Lifted a little above the ground so the shadow wins the depth test against the floor.
constexpr float kLift = 0.015f;
// The shallowest light (its downward share) that still casts shadows onto the ground.
constexpr float kShallowest = 0.3f;
// How far a top must rise above the ground to count as above it: more than the rounding of
// a floor placed with its top on the ground.
constexpr float kAboveGround = 1e-3f;

}  // namespace

glm::mat4 shadowProjection(glm::vec3 lightDirection, float height) {
    glm::vec3 l = glm::length(lightDirection) > 1e-6f ? glm::normalize(lightDirection)
                                                      : glm::vec3(0.0f, -1.0f, 0.0f);
    if (l.y > -kShallowest) {
        glm::vec2 flat{l.x, l.z};
        float across = glm::length(flat);
        flat = across > 1e-6f ? flat / across : glm::vec2(0.0f);
        float side = std::sqrt(1.0f - kShallowest * kShallowest);
        l = {flat.x * side, -kShallowest, flat.y * side};
    }
    // p' = p - l * (p.y - height) / l.y, a column-major affine matrix.
    glm::mat4 m(1.0f);
    m[1] = glm::vec4(-l.x / l.y, 0.0f, -l.z / l.y, 0.0f);
    m[3] = glm::vec4(l.x / l.y * height, height, l.z / l.y * height, 1.0f);
    return m;
}

bool castsGroundShadow(engine::MeshShape shape, const glm::mat4& model, float groundHeight) {
    if (shape == engine::MeshShape::plane) return false;
    // The highest corner of the unit form's bounding box: each axis of the model adds its
    // upward reach whichever way it is turned.
    const glm::vec3 half = 0.5f * engine::unitExtent(shape);
    const float top = model[3].y + std::abs(model[0].y) * half.x + std::abs(model[1].y) * half.y +
                      std::abs(model[2].y) * half.z;
    return top > groundHeight + kAboveGround;
}

PlanarShadows::PlanarShadows() : program_("planar shadows", kVertex, kFragment) {}

void PlanarShadows::draw(const MeshSet& meshes, const RenderList& list) const {
    float strength = std::clamp(0.55f * list.light.intensity, 0.0f, 0.75f);
    program_.use();
    program_.set("uViewProjection", list.camera.projection * list.camera.view);
    program_.set("uShadowProjection",
                 shadowProjection(list.light.direction, list.light.groundHeight + kLift));
    program_.set("uShade", glm::vec3(1.0f - strength));

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    // Flattened, the sides facing the light and those facing away cover the same ground: one
    // winding is enough.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ZERO, GL_SRC_COLOR);  // the picture times the shade
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_EQUAL, 0, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    meshes.drawShadowCasters();
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

}  // namespace app
