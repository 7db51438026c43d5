#include "app/render/frame_renderer.h"

#include <algorithm>
#include <glm/common.hpp>

namespace app {
namespace {

constexpr std::string_view kComposite = R"(
in vec2 vUv;
out vec4 fragColour;
uniform sampler2D uScene;
uniform sampler2D uBloom;
uniform int uWithBloom;
uniform float uBloomIntensity;
void main() {
    vec3 colour = texture(uScene, vUv).rgb;
    if (uWithBloom != 0) colour += texture(uBloom, vUv).rgb * uBloomIntensity;
    fragColour = vec4(clamp(colour, 0.0, 1.0), 1.0);
}
)";

// How far ahead of the camera the shadowed region is centred.
constexpr float kShadowFocusDistance = 14.0f;

}  // namespace

FrameRenderer::FrameRenderer()
    : sceneTarget_(GL_RGBA16F, true),
      composite_("composite", kComposite),
      pictureTarget_(GL_RGBA8, false) {}

void FrameRenderer::render(const RenderList& scene, const UiDrawList& ui,
                           const RenderSettings& settings, const FrameOutput& output) {
    const glm::ivec2 framebufferSize = output.size;
    meshes_.upload(scene);

    GLuint shadowTexture = 0;
    glm::mat4 lightMatrix{1.0f};
    if (settings.shadows && scene.light.castsShadows) {
        glm::vec3 focus = scene.camera.position + scene.camera.forward * kShadowFocusDistance;
        lightMatrix = shadowMap_.render(meshes_, scene.light, focus);
        shadowTexture = shadowMap_.depthTexture();
    }

    glm::ivec2 sceneSize = glm::max(
        glm::ivec2(glm::vec2(framebufferSize) * sceneScale(settings.qualityLevel)), glm::ivec2(1));
    sceneTarget_.bind(sceneSize);
    glClearColor(scene.clearColour.r, scene.clearColour.g, scene.clearColour.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    litPass_.draw(meshes_, scene, shadowTexture, lightMatrix);
    particlePass_.draw(scene.particles, scene.camera);

    GLuint bloomTexture =
        settings.bloom ? bloom_.apply(sceneTarget_.colourTexture(), sceneSize) : 0;

    glBindFramebuffer(GL_FRAMEBUFFER, output.framebuffer);
    glViewport(0, 0, framebufferSize.x, framebufferSize.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    const ShaderProgram& composite = composite_.use();
    composite.set("uScene", 0);
    composite.set("uBloom", 1);
    composite.set("uWithBloom", bloomTexture != 0 ? 1 : 0);
    composite.set("uBloomIntensity", 0.8f);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, bloomTexture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneTarget_.colourTexture());
    composite_.draw();

    uiRenderer_.draw(ui, framebufferSize, output.uiScale);
}

Image FrameRenderer::renderPicture(const RenderList& scene, const UiDrawList& ui,
                                   const RenderSettings& settings, glm::ivec2 windowSize,
                                   int enlarge) {
    enlarge = std::max(enlarge, 1);
    glm::ivec2 size = windowSize * enlarge;
    pictureTarget_.bind(size);
    render(scene, ui, settings, {pictureTarget_.framebuffer(), size, static_cast<float>(enlarge)});
    glBindFramebuffer(GL_FRAMEBUFFER, pictureTarget_.framebuffer());
    return readPixels(size);
}

Image FrameRenderer::readPixels(glm::ivec2 size) {
    Image image;
    image.width = size.x;
    image.height = size.y;
    const size_t rowBytes = static_cast<size_t>(image.width) * 4;
    std::vector<std::uint8_t> bottomUp(rowBytes * static_cast<size_t>(image.height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    image.rgba.resize(bottomUp.size());
    for (int row = 0; row < image.height; ++row) {
        auto source =
            bottomUp.begin() +
            static_cast<std::ptrdiff_t>(rowBytes * static_cast<size_t>(image.height - 1 - row));
        std::copy(
            source, source + static_cast<std::ptrdiff_t>(rowBytes),
            image.rgba.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<size_t>(row)));
    }
    return image;
}

}  // namespace app
