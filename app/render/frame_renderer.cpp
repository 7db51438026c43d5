/*
 * Draws a whole frame, the 3D view first and the UI over it, into whatever framebuffer the caller
 * names. At full scale the view goes straight there; at reduced scale it goes to a smaller target,
 * which is then stretched over the output as a textured UI rectangle. Pictures take the same path
 * into an off-screen target and are read back. The sprite and stretch lists are members, refilled
 * when used.
 */
#include "app/render/frame_renderer.h"

#include <algorithm>
#include <glm/common.hpp>

#include "app/render/glow_halos.h"

namespace app {

FrameRenderer::FrameRenderer()
    : lowResTarget_(GL_RGBA8, true, GL_NEAREST), pictureTarget_(GL_RGBA8, true) {}

void FrameRenderer::drawScene(const RenderList& scene, const RenderSettings& settings,
                              float viewportHeight) {
    glClearColor(scene.clearColour.r, scene.clearColour.g, scene.clearColour.b, 1.0f);
    // glClear obeys the write masks, so both are opened first; otherwise a mask left closed by
    // earlier drawing would keep old depth or stencil values.
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // Without a camera the frame is just the clear colour, with the UI still to come.
    if (!scene.hasCamera) return;
    // The low quality level also draws round shapes no finer than their coarse form.
    meshes_.upload(scene, viewportHeight,
                   settings.qualityLevel <= 0 ? MeshDetail::coarse : MeshDetail::fine);
    litPass_.draw(meshes_, scene);
    if (settings.shadows && scene.light.castsShadows) shadows_.draw(meshes_, scene);
    // Copied because the halos are appended to the same list, while the scene stays constant.
    sprites_.assign(scene.particles.begin(), scene.particles.end());
    if (settings.bloom) addGlowHalos(scene, settings.bloomIntensity, sprites_);
    particlePass_.draw(sprites_, scene.camera, viewportHeight);
}

void FrameRenderer::render(const RenderList& scene, const UiDrawList& ui,
                           const RenderSettings& settings, const FrameOutput& output) {
    const float scale = sceneScale(settings.qualityLevel);
    if (scale == 1.0f) {
        glBindFramebuffer(GL_FRAMEBUFFER, output.framebuffer);
        glViewport(0, 0, output.size.x, output.size.y);
        drawScene(scene, settings, static_cast<float>(output.size.y));
    } else {
        // Halves round down, so 1281x721 becomes 640x360, and a one-pixel side stays 1 instead of
        // becoming 0.
        glm::ivec2 lowSize = glm::max(glm::ivec2(glm::vec2(output.size) * scale), glm::ivec2(1));
        lowResTarget_.bind(lowSize);
        // Passes the small target's height, so detail on screen is judged by the pixels really
        // drawn.
        drawScene(scene, settings, static_cast<float>(lowSize.y));
        glBindFramebuffer(GL_FRAMEBUFFER, output.framebuffer);
        glViewport(0, 0, output.size.x, output.size.y);
        // Stretched as one textured rectangle (rows of the target run bottom-up).
        stretch_.clear();
        // The rectangle is given in UI pixels: an output of 2560x1440 with a UI scale of 2 needs
        // 1280x720 to be covered.
        glm::vec2 uiSize = glm::vec2(output.size) / output.uiScale;
        stretch_.addRect({{0.0f, 0.0f}, uiSize}, glm::vec4(1.0f), lowResTarget_.colourTexture(),
                         {{0.0f, 1.0f}, {1.0f, 0.0f}});
        uiRenderer_.draw(stretch_, output.size, output.uiScale);
    }
    uiRenderer_.draw(ui, output.size, output.uiScale);
}

Image FrameRenderer::renderPicture(const RenderList& scene, const UiDrawList& ui,
                                   const RenderSettings& settings, glm::ivec2 windowSize,
                                   int enlarge) {
    enlarge = std::max(enlarge, 1);
    // The same factor serves as the UI scale, so an enlarged picture keeps the window's layout
    // with more pixels.
    glm::ivec2 size = windowSize * enlarge;
    pictureTarget_.bind(size);
    render(scene, ui, settings, {pictureTarget_.framebuffer(), size, static_cast<float>(enlarge)});
    // Bound again so that the read takes the picture whatever the drawing left bound.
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
    // OpenGL returns the bottom row first and the image starts at the top: with 3 rows, row 0
    // comes from source row 2.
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
