/*
 * Makes a glow texture from an HDR scene. The bright pass fills the first level at half size, each
 * further level is filled from the one before, and then the levels are added back from the
 * smallest up, so the first ends with the sum of all. The levels are overwritten on every call, so
 * the returned texture holds its glow only until the next one.
 */
#include "app/render/bloom.h"

namespace app {
namespace {

// Scales the whole colour by the share of its brightness above the threshold, which keeps the hue:
// brightness 4 with threshold 1 keeps 0.75 of each channel. The 1e-4 avoids dividing by zero on
// black.
constexpr std::string_view kBrightPass = R"(
in vec2 vUv;
out vec4 fragColour;
uniform sampler2D uSource;
uniform float uThreshold;
void main() {
    vec3 colour = texture(uSource, vUv).rgb;
    float brightness = max(colour.r, max(colour.g, colour.b));
    float keep = max(brightness - uThreshold, 0.0) / max(brightness, 1e-4);
    fragColour = vec4(colour * keep, 1.0);
}
)";

// Four bilinear taps around the centre, `uSpread` source texels out: a spread of 1 averages a
// 4x4 block of the larger level (downsampling), 0.5 smooths the smaller one (upsampling).
constexpr std::string_view kResample = R"(
in vec2 vUv;
out vec4 fragColour;
uniform sampler2D uSource;
uniform vec2 uTexel;
uniform float uSpread;
void main() {
    vec2 d = uTexel * uSpread;
    vec3 sum = texture(uSource, vUv + vec2(-d.x, -d.y)).rgb
             + texture(uSource, vUv + vec2( d.x, -d.y)).rgb
             + texture(uSource, vUv + vec2(-d.x,  d.y)).rgb
             + texture(uSource, vUv + vec2( d.x,  d.y)).rgb;
    fragColour = vec4(sum * 0.25, 1.0);
}
)";

}  // namespace

Bloom::Bloom()
    : brightPass_("bloom bright pass", kBrightPass),
      resample_("bloom resample", kResample),
      levels_{RenderTarget(GL_RGBA16F, false), RenderTarget(GL_RGBA16F, false),
              RenderTarget(GL_RGBA16F, false), RenderTarget(GL_RGBA16F, false)} {}

void Bloom::resample(GLuint source, glm::ivec2 sourceSize, float spread) {
    const ShaderProgram& program = resample_.use();
    program.set("uSource", 0);
    // The size of one source texel in texture coordinates, so the spread counts source texels.
    program.set("uTexel", 1.0f / glm::vec2(sourceSize));
    program.set("uSpread", spread);
    glBindTexture(GL_TEXTURE_2D, source);
    resample_.draw();
}

GLuint Bloom::apply(GLuint sceneColour, glm::ivec2 sceneSize) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);

    glm::ivec2 size = sceneSize / 2;
    levels_[0].bind(size);
    brightPass_.use().set("uSource", 0);
    brightPass_.program().set("uThreshold", threshold);
    glBindTexture(GL_TEXTURE_2D, sceneColour);
    brightPass_.draw();

    // A 1920x1080 scene gives levels of 960x540, 480x270, 240x135 and 120x67, as integer division
    // rounds down.
    for (int level = 1; level < kLevels; ++level) {
        glm::ivec2 source = levels_[level - 1].size();
        levels_[level].bind(source / 2);
        resample(levels_[level - 1].colourTexture(), source, 1.0f);
    }

    // Adds each smaller level onto the larger one's own content. Going from the smallest up lets
    // every step pass on what it has gathered.
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    for (int level = kLevels - 1; level > 0; --level) {
        levels_[level - 1].bind(levels_[level - 1].size());
        resample(levels_[level].colourTexture(), levels_[level].size(), 0.5f);
    }
    glDisable(GL_BLEND);
    return levels_[0].colourTexture();
}

}  // namespace app
