#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/frame_pacer.h"
#include "app/input/device_input.h"
#include "app/overlay/dev_overlay.h"
#include "app/platform/window.h"
#include "app/render/frame_renderer.h"
#include "app/render/render_list.h"
#include "app/render/scene_collector.h"
#include "app/render/shape_textures.h"
#include "app/render/ui_draw_list.h"
#include "app/text/text_renderer.h"
#include "engine/scene/event.h"

namespace engine {
class Runtime;
}

namespace app {

struct DesktopOptions {
    WindowOptions window;
    KeyBindings keyBindings = KeyBindings::defaults();
    std::string screenshotAtExit;  // empty: none
};

// The game in a window: reads the devices into the runtime's input, steps the runtime with the
// real frame time, draws each frame in the runtime's render slot and holds the target frame
// rate. SDL's video (and game controller) subsystems must be initialised.
class DesktopApp {
  public:
    // Throws std::runtime_error when the window, the GL context or the font cannot be made.
    DesktopApp(engine::Runtime& runtime, DesktopOptions options);
    ~DesktopApp();
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    // Runs until the window closes, the game quits or `frames` frames have run. Returns the
    // process exit status (non-zero when the exit screenshot could not be saved).
    int run(std::optional<std::int64_t> frames);

    const DrawStats& lastDraw() const { return stats_; }
    Window& window() { return window_; }

  private:
    void pollEvents();
    void draw();
    void saveRequestedScreenshots();

    engine::Runtime& runtime_;
    DesktopOptions options_;
    Window window_;
    std::shared_ptr<DeviceInput> devices_;
    FrameRenderer renderer_;
    TextRenderer text_;
    ShapeTextures shapes_;
    DevOverlay overlay_;
    SceneCollector collector_;
    RenderList scene_;
    RenderSettings settings_;
    UiDrawList ui_;
    DrawStats stats_;
    FramePacer pacer_;
    engine::ListenerHandle renderHandle_{};
    bool closeRequested_ = false;
};

}  // namespace app
