/*
 * Builds the game-over window on its own canvas and hands its parts to the gameOver behaviour that
 * sits on the window. The subtitle and counter start empty and are passed over for the behaviour
 * to fill. There are two ways to revive: the paid button calls the behaviour directly, while the
 * video button carries an AdReward component that is pointed at the window.
 */
#include "game/content/game_over_window.h"

#include <string>

#include "engine/scene/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/content/menu_widgets.h"
#include "game/run/ad_reward.h"
#include "game/run/game_over.h"

namespace game {
namespace {

namespace widgets = menuWidgets;

const engine::Vec4 shade{0.05f, 0.0f, 0.02f, 0.85f};
const engine::Vec4 shadowColour{0.0f, 0.0f, 0.0f, 0.6f};
// Above the touch controls, the HUD and the level's other windows.
constexpr int windowSortOrder = 30;

}  // namespace

engine::Object& buildGameOverWindow(engine::Scene& scene) {
    engine::Object& root = widgets::canvas(scene, "GameOverCanvas", windowSortOrder);
    engine::Object& window = widgets::fullPanel(root, "GameOver", shade);
    auto& over = window.addComponent<gameOver>();
    widgets::label(window, "Title", "<b>Signal lost</b>", {0.0f, 330.0f}, {1200.0f, 100.0f}, 80);
    over.subtitle = &widgets::label(window, "Subtitle", "", {0.0f, 170.0f}, {1200.0f, 140.0f}, 40);
    over.counter = &widgets::label(window, "Counter", "", {0.0f, 20.0f}, {300.0f, 140.0f}, 110);
    const engine::Vec2 reviveAt{-260.0f, -250.0f};
    const engine::Vec2 buttonSize{440.0f, 120.0f};
    // Made before the button at the same place, so the button covers it. The offset puts its
    // centre at (-252, -258), which leaves an 8 unit rim showing to the right and below.
    engine::Object& shadow = widgets::panel(window, "ReviveShadow", reviveAt + engine::Vec2{8, -8},
                                            buttonSize, shadowColour);
    // Read only while the paid revive is not offered: the button covers it otherwise.
    widgets::label(shadow, "Price", "A revive costs 30 premium coins", {0.0f, 0.0f},
                   {buttonSize.x - 40.0f, buttonSize.y - 20.0f}, widgets::look::smallSize)
        .color = widgets::look::faintText;
    over.reviveButtonShadow = &shadow;
    // Stores the button's whole object rather than its Button component. The click handler holds a
    // reference to the behaviour, so gameOver must stay on the window as long as the button can be
    // pressed.
    over.reviveButton =
        &widgets::button(window, "Revive", "Revive: 30 coins", reviveAt, buttonSize, [&over] {
             over.revive();
         }).object();
    // With both buttons 440 wide, the paid one spans -480 to -40 and this one 40 to 480, so 80
    // units stay free between them. Its click handler is empty here.
    engine::ui::Button& video = widgets::button(window, "ReviveVideo", "Revive: watch a video",
                                                {260.0f, -250.0f}, buttonSize, {});
    auto& reward = video.object().addComponent<AdReward>();
    reward.revive = true;
    reward.gameOverWindow = &window;
    return window;
}

}  // namespace game
