#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "app/render/image.h"
#include "app/render/lit_pass.h"
#include "app/render/mesh_set.h"
#include "app/render/particle_pass.h"
#include "app/render/planar_shadows.h"
#include "app/render/render_list.h"
#include "app/render/render_target.h"
#include "app/render/ui_draw_list.h"
#include "app/render/ui_renderer.h"

namespace app {

// Where a frame ends up: a framebuffer (0 is the window's) with depth and stencil, its size in
// pixels, and how many of its pixels make one UI pixel (above 1 for enlarged screenshots).
struct FrameOutput {
    GLuint framebuffer = 0;
    glm::ivec2 size{1, 1};
    float uiScale = 1.0f;
};

// Renders one frame: the lit meshes, their ground shadows, the particles with the glow halos of
// bloom, and the UI on top. Round shapes are drawn in coarser forms where they are small on
// screen (meshDetailOnScreen). On quality level 0 the 3D view is drawn at half resolution off
// screen, with round shapes no finer than their coarse form, and stretched over the output; the
// UI keeps full resolution.
class FrameRenderer {
  public:
    FrameRenderer();

    void render(const RenderList& scene, const UiDrawList& ui, const RenderSettings& settings,
                const FrameOutput& output);
    // Renders the frame `enlarge` times larger than `windowSize` off screen and reads it back.
    Image renderPicture(const RenderList& scene, const UiDrawList& ui,
                        const RenderSettings& settings, glm::ivec2 windowSize, int enlarge);
    // Reads back the bound framebuffer.
    static Image readPixels(glm::ivec2 size);

    // Scale of the 3D view against the output for a quality level.
    static float sceneScale(int qualityLevel) { return qualityLevel <= 0 ? 0.5f : 1.0f; }

  private:
    // Clears the bound framebuffer and draws the 3D view into it.
    void drawScene(const RenderList& scene, const RenderSettings& settings, float viewportHeight);

    MeshSet meshes_;
    LitPass litPass_;
    PlanarShadows shadows_;
    ParticlePass particlePass_;
    UiRenderer uiRenderer_;
    RenderTarget lowResTarget_;
    RenderTarget pictureTarget_;
    std::vector<ParticleInstance> sprites_;
    UiDrawList stretch_;
};

}  // namespace app
