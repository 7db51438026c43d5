/*
 * Shades the meshes that the mesh set has already uploaded, using the camera, light and clear
 * colour of the render list. The draw first sets the depth, blend and culling state it relies on,
 * then binds the program, fills its uniforms and lets the mesh set issue the draws. Lighting is
 * computed at the vertices, and the fragment shader adds only the fog.
 */
#include "app/render/lit_pass.h"

#include <glm/geometric.hpp>

namespace app {
namespace {

// Lit per vertex (the shapes are small and smooth), fogged per pixel by the depth along the
// view, which interpolates exactly even across a floor whose corners are far away.
constexpr std::string_view kVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
layout(location = 6) in vec4 aColour;
layout(location = 7) in vec4 aEmissive;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
uniform vec3 uToLight;
uniform vec3 uLightColour;
uniform vec3 uAmbient;
out vec3 vLit;
out float vDepth;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    // For rotation times scale, the inverse transpose is the model matrix with each column
    // divided by its squared length.
    mat3 m = mat3(aModel);
    vec3 inverseSquares = 1.0 / max(vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2])),
                                    vec3(1e-8));
    vec3 n = normalize(m * (aNormal * inverseSquares));
    float facing = max(dot(n, uToLight), 0.0);
    vec3 ambient = uAmbient * (0.8 + 0.2 * n.y);
    vLit = aColour.rgb * (ambient + uLightColour * facing) + aEmissive.rgb;
    vDepth = dot(world.xyz - uCameraPosition, uCameraForward);
    gl_Position = uViewProjection * world;
}
)";

// Fog grows with depth: at density 0.012, a depth of 100 gives 1 - exp(-1.2), about 0.70 of the
// fog colour. Depths behind the camera count as 0.
constexpr std::string_view kFragment = R"(
in vec3 vLit;
in float vDepth;
out vec4 fragColour;
uniform vec3 uFogColour;
uniform float uFogDensity;
void main() {
    float fog = 1.0 - exp(-uFogDensity * max(vDepth, 0.0));
    fragColour = vec4(mix(vLit, uFogColour, fog), 1.0);
}
)";

}  // namespace

LitPass::LitPass() : program_("lit meshes", kVertex, kFragment) {}

void LitPass::draw(const MeshSet& meshes, const RenderList& list) const {
    glEnable(GL_DEPTH_TEST);
    // Depth writes must be on for nearer shapes to hide farther ones whatever the draw order.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The world is left-handed (x right, y up, z forward): outward faces wind clockwise.
    glFrontFace(GL_CW);

    program_.use();
    program_.set("uViewProjection", list.camera.projection * list.camera.view);
    // The shader wants the direction toward the light, the reverse of the way it shines. A zero
    // direction cannot be normalized, so straight up stands in for it.
    glm::vec3 toLight = -list.light.direction;
    program_.set("uToLight",
                 glm::length(toLight) > 1e-6f ? glm::normalize(toLight) : glm::vec3(0, 1, 0));
    program_.set("uLightColour", list.light.colour * list.light.intensity);
    program_.set("uAmbient", list.light.ambient);
    program_.set("uCameraPosition", list.camera.position);
    program_.set("uCameraForward", list.camera.forward);
    // Fogging toward the clear colour lets distant shapes fade into the background.
    program_.set("uFogColour", list.clearColour);
    program_.set("uFogDensity", fogDensity);
    meshes.draw();
    // Culling is switched off again here; the depth, blend and winding settings stay as set above.
    glDisable(GL_CULL_FACE);
}

}  // namespace app
