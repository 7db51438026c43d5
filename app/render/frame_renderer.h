#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <vector>

#include "app/render/bloom.h"
#include "app/render/fullscreen_pass.h"
#include "app/render/image.h"
#include "app/render/lit_pass.h"
#include "app/render/mesh_set.h"
#include "app/render/particle_pass.h"
#include "app/render/render_list.h"
#include "app/render/render_target.h"
#include "app/render/shadow_map.h"
#include "app/render/ui_draw_list.h"
#include "app/render/ui_renderer.h"

namespace app {

// Where a frame ends up: a framebuffer (0 is the window's), its size in pixels, and how many
// pixels that framebuffer has per UI pixel (above 1 for enlarged screenshots).
struct FrameOutput {
    GLuint framebuffer = 0;
    glm::ivec2 size{1, 1};
    float uiScale = 1.0f;
};

// Renders one frame: the 3D view (shadow map, lit meshes, particles) into an HDR target, at half
// resolution on quality level 0, then bloom, then the composite to the output and the UI on top
// at the output's full resolution.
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

    // Scale of the 3D view against the window for a quality level.
    static float sceneScale(int qualityLevel) { return qualityLevel <= 0 ? 0.5f : 1.0f; }

  private:
    MeshSet meshes_;
    ShadowMap shadowMap_;
    LitPass litPass_;
    ParticlePass particlePass_;
    Bloom bloom_;
    RenderTarget sceneTarget_;
    FullscreenPass composite_;
    UiRenderer uiRenderer_;
    RenderTarget pictureTarget_;
};

}  // namespace app
