#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/audio/sdl_audio_output.h"
#include "app/frame_pacer.h"
#include "app/input/device_input.h"
#include "app/overlay/dev_overlay.h"
#include "app/platform/window.h"
#include "app/render/frame_renderer.h"
#include "app/render/render_list.h"
#include "app/render/scene_collector.h"
#include "app/render/ui_draw_list.h"
#include "app/text/text_renderer.h"
#include "app/ui/sprite_textures.h"
#include "app/ui/ui_drawer.h"
#include "app/ui/video_overlay.h"
#include "engine/scene/event.h"
#include "engine/ui/sprite_catalog.h"

namespace engine {
class Runtime;
class ClipCatalog;
}  // namespace engine

namespace app {

struct DesktopOptions {
    WindowOptions window;
    KeyBindings keyBindings = KeyBindings::defaults();
    // The sprite catalogue (pictures beside it) and the clip catalogue.
    engine::ui::SpriteCatalog sprites;
    std::filesystem::path spriteFolder;
    const engine::ClipCatalog* clips = nullptr;  // none: no sound
    float volume = 0.8f;
    std::string screenshotAtExit;  // empty: none
    // Set from outside (SIGINT, SIGTERM) to end the run after the current frame; none: never.
    const std::atomic<bool>* stopRequested = nullptr;
};

// The game in a window: reads the devices into the runtime's input, steps the runtime with the
// real frame time, draws each frame in the runtime's render slot, plays its sounds and holds
// the target frame rate. SDL's video (and game controller) subsystems must be initialised.
class DesktopApp {
  public:
    // Throws std::runtime_error when the window, the GL context or the font cannot be made.
    DesktopApp(engine::Runtime& runtime, DesktopOptions options);
    ~DesktopApp();
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    // Runs until the window closes, the game quits, a stop is requested or `frames` frames have
    // run. Returns the process exit status (non-zero when the exit screenshot could not be
    // saved).
    int run(std::optional<std::int64_t> frames);

    // One frame without pacing: the devices, a step of `seconds` (at most a quarter second),
    // the picture shown. False, with no step, once the window was asked to close.
    bool frame(double seconds);

    const DrawStats& lastDraw() const { return stats_; }

  private:
    void pollEvents();
    // Typing into the focused text field; true when the event went there.
    bool typeIntoField(const SDL_Event& event);
    // A press while the rewarded video shows; true when the video took it.
    bool pressOnVideo(const SDL_Event& event);
    void prepareFrame();
    void draw();
    void saveRequestedScreenshots();

    engine::Runtime& runtime_;
    DesktopOptions options_;
    Window window_;
    std::shared_ptr<DeviceInput> devices_;
    FrameRenderer renderer_;
    TextRenderer text_;
    SpriteTextures spriteTextures_;
    UiDrawer uiDrawer_;
    VideoOverlay video_;
    DevOverlay overlay_;
    SceneCollector collector_;
    std::unique_ptr<SdlAudioOutput> sound_;
    RenderList scene_;
    RenderSettings settings_;
    UiDrawList ui_;
    DrawStats stats_;
    FramePacer pacer_;
    engine::ListenerHandle renderHandle_{};
    bool closeRequested_ = false;
};

}  // namespace app
