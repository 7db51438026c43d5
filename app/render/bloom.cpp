#include "app/render/bloom.h"

namespace app {
namespace {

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

// Four bilinear taps around the centre: a cheap 4x4 box filter of the larger level.
constexpr std::string_view kDownsample = R"(
in vec2 vUv;
out vec4 fragColour;
uniform sampler2D uSource;
uniform vec2 uTexel;
void main() {
    vec3 sum = texture(uSource, vUv + uTexel * vec2(-1.0, -1.0)).rgb
             + texture(uSource, vUv + uTexel * vec2( 1.0, -1.0)).rgb
             + texture(uSource, vUv + uTexel * vec2(-1.0,  1.0)).rgb
             + texture(uSource, vUv + uTexel * vec2( 1.0,  1.0)).rgb;
    fragColour = vec4(sum * 0.25, 1.0);
}
)";

constexpr std::string_view kUpsample = R"(
in vec2 vUv;
out vec4 fragColour;
uniform sampler2D uSource;
uniform vec2 uTexel;
void main() {
    vec3 sum = texture(uSource, vUv + uTexel * vec2(-0.5, -0.5)).rgb
             + texture(uSource, vUv + uTexel * vec2( 0.5, -0.5)).rgb
             + texture(uSource, vUv + uTexel * vec2(-0.5,  0.5)).rgb
             + texture(uSource, vUv + uTexel * vec2( 0.5,  0.5)).rgb;
    fragColour = vec4(sum * 0.25, 1.0);
}
)";

}  // namespace

Bloom::Bloom()
    : brightPass_("bloom bright pass", kBrightPass),
      downsample_("bloom downsample", kDownsample),
      upsample_("bloom upsample", kUpsample),
      levels_{RenderTarget(GL_RGBA16F, false), RenderTarget(GL_RGBA16F, false),
              RenderTarget(GL_RGBA16F, false), RenderTarget(GL_RGBA16F, false)} {}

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

    for (int level = 1; level < kLevels; ++level) {
        glm::ivec2 source = levels_[level - 1].size();
        levels_[level].bind(source / 2);
        downsample_.use().set("uSource", 0);
        downsample_.program().set("uTexel", 1.0f / glm::vec2(source));
        glBindTexture(GL_TEXTURE_2D, levels_[level - 1].colourTexture());
        downsample_.draw();
    }

    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    for (int level = kLevels - 1; level > 0; --level) {
        levels_[level - 1].bind(levels_[level - 1].size());
        upsample_.use().set("uSource", 0);
        upsample_.program().set("uTexel", 1.0f / glm::vec2(levels_[level].size()));
        glBindTexture(GL_TEXTURE_2D, levels_[level].colourTexture());
        upsample_.draw();
    }
    glDisable(GL_BLEND);
    return levels_[0].colourTexture();
}

}  // namespace app
