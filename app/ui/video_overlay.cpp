/*
 * Draws a screen over the game while a rewarded video is current and takes presses during that
 * time. Every call looks up the video service in the runtime's kept scene and does nothing if
 * there is none or no video is showing. The overlay holds no state of its own. Drawing and
 * pressing share one function for the skip control's rectangle, so the pressed area matches the
 * visible one.
 */
#include "app/ui/video_overlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/scene/runtime.h"
#include "engine/services/rewarded_video.h"

namespace app {
namespace {

const engine::RewardedVideo* service(engine::Runtime& runtime) {
    return runtime.keptScene().findModule<engine::RewardedVideo>();
}

float unitOf(glm::vec2 window) {
    // Sizes are given for a window whose shorter side is 720 pixels; at 1440 the unit is 2.
    return std::min(window.x, window.y) / 720.0f;
}

}  // namespace

PixelRect VideoOverlay::skipControl(glm::vec2 window) {
    float unit = unitOf(window);
    glm::vec2 size = glm::vec2(170.0f, 60.0f) * unit;
    // In a 1280 by 720 window the control spans x from 1080 to 1250 and y from 30 to 90.
    glm::vec2 topRight{window.x - 30.0f * unit, 30.0f * unit};
    return {{topRight.x - size.x, topRight.y}, {topRight.x, topRight.y + size.y}};
}

bool VideoOverlay::showing(engine::Runtime& runtime) const {
    const engine::RewardedVideo* video = service(runtime);
    return video && video->current().has_value();
}

void VideoOverlay::draw(engine::Runtime& runtime, UiDrawList& out, TextRenderer& text,
                        glm::vec2 window) const {
    const engine::RewardedVideo* video = service(runtime);
    if (!video || !video->current()) return;
    const engine::ShowingVideo shown = *video->current();
    float unit = unitOf(window);
    out.addRect({{0.0f, 0.0f}, window}, {0.02f, 0.02f, 0.05f, 0.94f});

    // A slowly turning band, so the screen reads as a playing video.
    auto time = static_cast<float>(runtime.time().unscaledTime());
    // The band's centre crosses the window once every four seconds, then starts again at the left.
    float band = std::fmod(time * 0.25f, 1.0f) * window.x;
    out.addRect(
        {{band - window.x * 0.1f, window.y * 0.45f}, {band + window.x * 0.1f, window.y * 0.55f}},
        {0.3f, 0.4f, 0.9f, 0.25f});

    TextStyle title;
    title.pixelSize = static_cast<int>(40.0f * unit);
    title.horizontal = HorizontalAlign::centre;
    title.vertical = VerticalAlign::middle;
    // The title and countdown boxes overlap, but centring puts their text at 40 and 60 percent of
    // the window's height.
    text.draw(out, "<b>Rewarded video</b>", {{0.0f, 0.0f}, {window.x, window.y * 0.8f}}, title);
    TextStyle countdown = title;
    countdown.pixelSize = static_cast<int>(28.0f * unit);
    // Rounding up keeps "1 s" on screen until the time is gone: 4.2 shows 5, and a negative rest
    // shows 0.
    int seconds = static_cast<int>(std::ceil(std::max(shown.secondsLeft, 0.0f)));
    text.draw(out, "Your reward in " + std::to_string(seconds) + " s",
              {{0.0f, window.y * 0.2f}, {window.x, window.y}}, countdown);

    if (shown.skippable) {
        PixelRect skip = skipControl(window);
        out.addRect(skip, {1.0f, 1.0f, 1.0f, 0.15f});
        out.addOutline(skip, {1.0f, 1.0f, 1.0f, 0.7f}, std::max(1.0f, 2.0f * unit));
        TextStyle label = countdown;
        label.pixelSize = static_cast<int>(26.0f * unit);
        text.draw(out, "Skip", skip, label);
    }
}

bool VideoOverlay::press(engine::Runtime& runtime, glm::vec2 pixel, glm::vec2 window) const {
    auto* video = runtime.keptScene().findModule<engine::RewardedVideo>();
    if (!video || !video->current()) return false;
    if (skipControl(window).contains(pixel)) video->skip();
    // The press is taken wherever it fell, not just on the skip control.
    return true;
}

}  // namespace app
