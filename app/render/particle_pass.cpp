/*
 * Draws a frame's particles as additive quads in one instanced call. The constructor records in
 * the vertex array how a shared two-triangle quad and a per-particle buffer feed the vertex
 * shader, so draw only refills that buffer, sets the uniforms and issues the call. The vertex
 * shader sizes, turns and stretches each quad; the fragment shader cuts it to a soft disc. The
 * instance buffer lives on between frames and is reallocated only when a batch outgrows it.
 */
#include "app/render/particle_pass.h"

#include <cstddef>

namespace app {
namespace {

// Sprites face the camera. A moving one stretches back along its path over a few hundredths
// of a second, as tracers do, so fast bullets read as streaks. None is drawn thinner than a few
// pixels, however far away.
constexpr std::string_view kVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentreAndSize;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec4 aVelocity;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
uniform float uStreakSeconds;
uniform float uSmallestAngle;
out vec2 vCorner;
out vec4 vColour;
void main() {
    vec3 centre = aCentreAndSize.xyz;
    float depth = max(dot(centre - uCameraPosition, uCameraForward), 0.0);
    float width = max(aCentreAndSize.w, depth * uSmallestAngle);
    vec3 across = uCameraRight;
    vec3 along = uCameraUp;
    float length = width;
    vec3 step = aVelocity.xyz * uStreakSeconds;
    vec3 toCamera = normalize(uCameraPosition - centre);
    vec3 side = cross(step, toCamera);
    if (dot(side, side) > 1e-10) {
        along = normalize(step);
        across = normalize(side);
        length = width + sqrt(dot(step, step));
        centre -= step * 0.5;
    }
    vec3 world = centre + across * (aCorner.x * width) + along * (aCorner.y * length);
    vCorner = aCorner * 2.0;
    vColour = aColour;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// vCorner runs from -1 to 1 across the quad, so r2 reaches 1 at the disc's edge. Halfway out r2 is
// 0.25 and the glow 0.75 squared, about 0.56. Colour is multiplied by alpha here because the blend
// function does not do it, and the zero alpha leaves the target's alpha as it was.
constexpr std::string_view kFragment = R"(
in vec2 vCorner;
in vec4 vColour;
out vec4 fragColour;
void main() {
    float r2 = dot(vCorner, vCorner);
    if (r2 > 1.0) discard;
    float glow = (1.0 - r2) * (1.0 - r2);
    fragColour = vec4(vColour.rgb * vColour.a * glow, 0.0);
}
)";

// At 100 metres per second the step is 3 metres: a sprite 0.1 wide becomes 3.1 long, with its
// centre moved back 1.5.
constexpr float kStreakSeconds = 0.03f;
// With a projection [1][1] of 1 and a height of 600 the smallest angle is 3 * 2 / 600 = 0.01, so a
// sprite 50 metres deep is at least 0.5 wide.
constexpr float kSmallestPixels = 3.0f;

// The quad is one unit across, so multiplying by a sprite's size gives its full width, not its
// radius.
constexpr float kCorners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f,  0.5f,
                              -0.5f, -0.5f, 0.5f, 0.5f,  -0.5f, 0.5f};

}  // namespace

ParticlePass::ParticlePass()
    : program_("particles", kVertex, kFragment),
      vertexArray_(makeVertexArray()),
      corners_(makeBuffer()),
      instances_(makeBuffer()) {
    glBindVertexArray(vertexArray_.id());
    glBindBuffer(GL_ARRAY_BUFFER, corners_.id());
    glBufferData(GL_ARRAY_BUFFER, sizeof kCorners, kCorners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);

    // Each attribute pointer remembers the buffer bound when it is set, so this bind must come
    // before attributes 1 to 3. The buffer needs no storage yet.
    glBindBuffer(GL_ARRAY_BUFFER, instances_.id());
    glEnableVertexAttribArray(1);
    // Four floats are read from position onwards, so w is the size: the two fields must stay
    // adjacent in ParticleInstance.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                          reinterpret_cast<const void*>(offsetof(ParticleInstance, position)));
    // Advances once per sprite; attribute 0 keeps the default divisor of 0 and advances per
    // corner.
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                          reinterpret_cast<const void*>(offsetof(ParticleInstance, colour)));
    glVertexAttribDivisor(2, 1);
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                          reinterpret_cast<const void*>(offsetof(ParticleInstance, velocity)));
    glVertexAttribDivisor(3, 1);
    glBindVertexArray(0);
}

void ParticlePass::draw(std::span<const ParticleInstance> particles, const CameraView& camera,
                        float viewportHeight) {
    if (particles.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instances_.id());
    // Capacity counts particles, not bytes, and starts at 0, so the first non-empty batch
    // allocates. A batch of 100 reserves 200, and later ones up to 200 reuse that storage.
    if (particles.size() > capacity_) {
        capacity_ = particles.size() * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(ParticleInstance)),
                     nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(particles.size_bytes()),
                    particles.data());

    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Addition gives the same sum in any order, so the particles need no sorting by depth.
    glBlendFunc(GL_ONE, GL_ONE);
    program_.use();
    program_.set("uViewProjection", camera.projection * camera.view);
    program_.set("uCameraPosition", camera.position);
    program_.set("uCameraForward", camera.forward);
    program_.set("uStreakSeconds", kStreakSeconds);
    // The angle three pixels of the picture span: 2 tan(fov / 2) / height per pixel, where
    // the projection's [1][1] is 1 / tan(fov / 2).
    program_.set("uSmallestAngle",
                 kSmallestPixels * 2.0f / (camera.projection[1][1] * viewportHeight));
    // Rows of the view matrix are the camera's axes in world space.
    program_.set("uCameraRight",
                 glm::vec3(camera.view[0][0], camera.view[1][0], camera.view[2][0]));
    program_.set("uCameraUp", glm::vec3(camera.view[0][1], camera.view[1][1], camera.view[2][1]));
    glBindVertexArray(vertexArray_.id());
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(particles.size()));
    // Restored because a later depth clear obeys this mask too.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace app
