#include "app/desktop_app.h"

#include "app/platform/png_file.h"
#include "engine/platform/log.h"
#include "engine/render/screenshot_requests.h"
#include "engine/scene/runtime.h"

namespace app {
namespace {

// Longest frame time handed to the game, so a stall (a window drag, a breakpoint) does not
// turn into one huge step.
constexpr double kLongestFrame = 0.25;

}  // namespace

DesktopApp::DesktopApp(engine::Runtime& runtime, DesktopOptions options)
    : runtime_(runtime),
      options_(std::move(options)),
      window_(options_.window),
      devices_(std::make_shared<DeviceInput>(options_.keyBindings)),
      text_(kDejaVuSansPath, kDejaVuSansBoldPath),
      overlay_(window_.handle(), window_.context()) {
    runtime_.input().setSource(devices_);
    renderHandle_ = runtime_.rendering().add([this] { draw(); });
}

DesktopApp::~DesktopApp() {
    runtime_.rendering().remove(renderHandle_);
    runtime_.input().setSource(nullptr);
}

void DesktopApp::pollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) closeRequested_ = true;
        if (overlay_.handle(event)) continue;
        devices_->handle(event);
    }
    if (devices_->takePressed(Action::fullscreen)) window_.toggleFullscreen();
    if (devices_->takePressed(Action::overlay)) overlay_.toggle();
    devices_->setScreen(window_.drawableSize(), window_.pixelsPerPoint());
}

void DesktopApp::draw() {
    glm::ivec2 size = window_.drawableSize();
    collector_.collect(runtime_, scene_, settings_);
    scene_.hasCamera = false;
    ui_.clear();
    devices_->touchControls().draw(ui_, shapes_.disc(), shapes_.ring());

    renderer_.render(scene_, ui_, settings_, {0, size, 1.0f});
    stats_.meshes = 0;
    for (const auto& list : scene_.meshes)
        stats_.meshes += list.size();
    stats_.particles = scene_.particles.size();
    stats_.uiVertices = ui_.vertices().size();
    stats_.shadows = settings_.shadows;
    stats_.bloom = settings_.bloom;
    stats_.qualityLevel = settings_.qualityLevel;
    overlay_.draw(runtime_, stats_);
    text_.endFrame();
    saveRequestedScreenshots();
}

void DesktopApp::saveRequestedScreenshots() {
    for (const engine::ScreenshotRequest& request : engine::takeScreenshotRequests()) {
        try {
            Image picture = renderer_.renderPicture(scene_, ui_, settings_, window_.drawableSize(),
                                                    request.superSize);
            writePng(request.path, picture);
            engine::log::info("screenshot saved to {} ({}x{})", request.path, picture.width,
                              picture.height);
        } catch (const std::exception& error) {
            engine::log::error("screenshot not saved: {}", error.what());
        }
    }
}

int DesktopApp::run(std::optional<std::int64_t> frames) {
    std::int64_t done = 0;
    double frameSeconds = 1.0 / effectiveFrameRate(runtime_.targetFrameRate());
    while (!closeRequested_ && !runtime_.quitRequested() && (!frames || done < *frames)) {
        pollEvents();
        if (closeRequested_) break;
        runtime_.step(std::min(frameSeconds, kLongestFrame));
        window_.swap();
        frameSeconds = pacer_.endFrame(runtime_.targetFrameRate());
        overlay_.recordFrame(frameSeconds);
        ++done;
    }
    if (options_.screenshotAtExit.empty()) return 0;
    try {
        writePng(options_.screenshotAtExit,
                 renderer_.renderPicture(scene_, ui_, settings_, window_.drawableSize(), 1));
    } catch (const std::exception& error) {
        engine::log::error("{}", error.what());
        return 1;
    }
    return 0;
}

}  // namespace app
