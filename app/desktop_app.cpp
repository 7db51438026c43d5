/*
 * Runs the windowed game frame by frame: SDL events are offered to the overlay, the video, the
 * focused text field and last the devices, then the runtime steps and the window swaps. The loop
 * does not call draw() itself; the constructor registers it with the runtime's rendering slot.
 * Each draw fills scene_, ui_ and settings_, and the screenshot code renders from those same lists
 * again, so they must stay untouched between a draw and its pictures. The destructor unhooks from
 * the runtime what the constructor hooked in.
 */
#include "app/desktop_app.h"

#include <glm/common.hpp>

#include "app/platform/png_file.h"
#include "engine/audio/audio_mixer.h"
#include "engine/camera/camera.h"
#include "engine/platform/log.h"
#include "engine/render/screenshot_requests.h"
#include "engine/scene/runtime.h"
#include "engine/ui/input_field.h"
#include "engine/ui/ui_system.h"
#include "game/core/game_manager.h"

namespace app {
namespace {

// Longest frame time handed to the game, so a stall (a window drag, a breakpoint) does not
// turn into one huge step.
constexpr double kLongestFrame = 0.25;

// An empty reference counts as inactive, so callers may pass game objects that do not exist at the
// moment.
bool activeInHierarchy(const engine::Ref<engine::Object>& object) {
    return object && object->activeInHierarchy();
}

}  // namespace

// Members are built in the order the header declares them: options_ before window_, which reads
// it, and window_ with its GL context before renderer_, text_ and the rest. Keep that order when
// adding members.
DesktopApp::DesktopApp(engine::Runtime& runtime, DesktopOptions options)
    : runtime_(runtime),
      options_(std::move(options)),
      window_(options_.window),
      devices_(std::make_shared<DeviceInput>(options_.keyBindings)),
      text_(kDejaVuSansPath, kDejaVuSansBoldPath),
      spriteTextures_(options_.spriteFolder),
      uiDrawer_(text_, spriteTextures_, options_.sprites),
      overlay_(window_.handle(), window_.context()) {
    runtime_.input().setSource(devices_);
    renderHandle_ = runtime_.rendering().add([this] { draw(); });
    // Without clips sound_ stays empty and draw() skips the listener. The sounds run on game time,
    // not on the wall clock.
    if (options_.clips) {
        sound_ = installSound(*options_.clips, options_.volume,
                              [&runtime] { return runtime.time().time(); });
    }
}

DesktopApp::~DesktopApp() {
    // The GL objects of the members go with this window's context.
    SDL_GL_MakeCurrent(window_.handle(), window_.context());
    // The registered callback holds `this`, so it has to go before the members that draw() uses
    // are destroyed.
    runtime_.rendering().remove(renderHandle_);
    runtime_.input().setSource(nullptr);
    if (options_.clips) engine::setAudioMixer(nullptr);
}

// Takes typing while a field has the focus. Text arrives as SDL_TEXTINPUT, but backspace and Enter
// come only as key presses, so those are applied here.
bool DesktopApp::typeIntoField(const SDL_Event& event) {
    engine::ui::InputField* field = engine::ui::InputField::focusedField();
    if (!field) return false;
    if (event.type == SDL_TEXTINPUT) {
        field->typeText(event.text.text);
        return true;
    }
    if (event.type != SDL_KEYDOWN) return false;  // releases still reach the devices
    SDL_Keycode key = event.key.keysym.sym;
    if (key == SDLK_BACKSPACE) field->backspace();
    if (key == SDLK_RETURN || key == SDLK_KP_ENTER) field->submit();
    // Keys other than the app's own and the back key are the field's while it has the focus.
    return key != SDLK_F11 && key != SDLK_F3 && key != SDLK_ESCAPE;
}

// Mouse positions come in window points and are scaled to pixels, while finger positions are
// fractions of the window: 0.5 across a width of 1280 is pixel 640. Motion is taken too, so the
// game's pointer stays put under the video.
bool DesktopApp::pressOnVideo(const SDL_Event& event) {
    if (!video_.showing(runtime_)) return false;
    glm::vec2 window = window_.drawableSize();
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            video_.press(runtime_,
                         glm::vec2(event.button.x, event.button.y) * window_.pixelsPerPoint(),
                         window);
            return true;
        case SDL_FINGERDOWN:
            video_.press(runtime_, glm::vec2(event.tfinger.x, event.tfinger.y) * window, window);
            return true;
        case SDL_MOUSEBUTTONUP:
        case SDL_FINGERUP:
            return false;  // a press held before the video began still lets go
        case SDL_MOUSEMOTION:
        case SDL_FINGERMOTION:
            return true;
        default:
            return false;
    }
}

void DesktopApp::pollEvents() {
    // Positions in this frame's events are measured against the window as it is now.
    devices_->setScreen(window_.drawableSize(), window_.pixelsPerPoint());
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) closeRequested_ = true;
        // The first handler that takes an event ends its path, so the order of these three lines
        // decides who wins.
        if (overlay_.handle(event)) continue;
        if (pressOnVideo(event)) continue;
        if (typeIntoField(event)) continue;
        devices_->handle(event);
    }
    // Asked once after the whole queue is read, so several presses of the key within one frame
    // toggle once.
    if (devices_->takePressed(Action::fullscreen)) window_.toggleFullscreen();
    if (devices_->takePressed(Action::overlay)) overlay_.toggle();
    // SDL sends SDL_TEXTINPUT only while text input is on, so it has to follow the field's focus.
    // The comparison keeps the start and stop calls to real changes.
    bool typing = engine::ui::InputField::focusedField() != nullptr;
    if (typing != (SDL_IsTextInputActive() == SDL_TRUE)) {
        if (typing) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    }
}

// Passes on the window's current size before the step, so game code that reads the screen or
// camera size works with this frame's values.
void DesktopApp::prepareFrame() {
    glm::ivec2 size = window_.drawableSize();
    engine::ui::UiSystem::setScreenSize(glm::vec2(size));
    if (engine::Camera* camera = engine::Camera::main(runtime_))
        camera->setPixelSize(glm::vec2(size));
    // The touch controls appear only once a finger has been seen and while the game has its own
    // control object active; a player with a mouse never gets them.
    devices_->touchControls().setShown(
        {devices_->touchSeen() && activeInHierarchy(game::gameManager::controlFreak),
         activeInHierarchy(game::gameManager::CFAttackButton),
         activeInHierarchy(game::gameManager::CFSwapButton)});
}

void DesktopApp::draw() {
    glm::ivec2 size = window_.drawableSize();
    // The step since prepareFrame() may have made another camera the main one, so the size is set
    // again before the scene is collected.
    if (engine::Camera* camera = engine::Camera::main(runtime_))
        camera->setPixelSize(glm::vec2(size));
    collector_.collect(runtime_, scene_, settings_);
    if (sound_ && scene_.hasCamera) {
        glm::mat4 view = scene_.camera.view;
        // glm stores columns first, so these three values are the first row of the view matrix:
        // the camera's right-hand direction in world space, (1, 0, 0) for an unturned camera.
        sound_->mixer()->setListener(scene_.camera.position,
                                     glm::vec3(view[0][0], view[1][0], view[2][0]));
    }

    ui_.clear();
    std::optional<glm::mat4> viewProjection;
    if (scene_.hasCamera) viewProjection = scene_.camera.projection * scene_.camera.view;
    uiDrawer_.draw(runtime_, ui_, glm::vec2(size), viewProjection);
    devices_->touchControls().draw(ui_, spriteTextures_.shape(engine::ui::SpriteShape::Circle),
                                   spriteTextures_.shape(engine::ui::SpriteShape::Ring));
    video_.draw(runtime_, ui_, text_, glm::vec2(size));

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
        // Caught per request, so one picture that fails does not stop the others or the game.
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

bool DesktopApp::frame(double seconds) {
    pollEvents();
    if (closeRequested_) return false;
    prepareFrame();
    // After a stall of 2 seconds the game moves on by 0.25, so game time falls behind real time
    // instead of jumping.
    runtime_.step(std::min(seconds, kLongestFrame));
    window_.swap();
    return true;
}

int DesktopApp::run(std::optional<std::int64_t> frames) {
    std::int64_t done = 0;
    // No frame has been measured yet, so the first step is given one period of the target rate,
    // 1/60 s when there is no target.
    double frameSeconds = 1.0 / effectiveFrameRate(runtime_.targetFrameRate());
    const auto stopped = [this] {
        return options_.stopRequested != nullptr && options_.stopRequested->load();
    };
    while (!closeRequested_ && !runtime_.quitRequested() && !stopped() &&
           (!frames || done < *frames)) {
        if (!frame(frameSeconds)) break;
        // The measured time, sleep included, becomes the length of the next step, so each step
        // covers the duration of the frame before it.
        frameSeconds = pacer_.endFrame(runtime_.targetFrameRate());
        overlay_.recordFrame(frameSeconds);
        ++done;
    }
    if (options_.screenshotAtExit.empty()) return 0;
    try {
        // Nothing is stepped here; the picture comes from the lists the last draw() left behind.
        writePng(options_.screenshotAtExit,
                 renderer_.renderPicture(scene_, ui_, settings_, window_.drawableSize(), 1));
        engine::log::info("last frame saved to {}", options_.screenshotAtExit);
    } catch (const std::exception& error) {
        engine::log::error("{}", error.what());
        return 1;
    }
    return 0;
}

}  // namespace app
