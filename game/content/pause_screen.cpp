/*
 * Builds a level's pause: the display settings, the pause panel, the loading cover and the button
 * that opens the panel. The Pause object is created before the canvases because their handlers
 * hold a Ref to it, and it then receives pointers to the settings, the panel and the cover.
 * Opening, resuming and leaving for the menu go through Pause's methods, while the Inventory
 * button activates its screen directly.
 */
#include "game/content/pause_screen.h"

#include "engine/camera/camera.h"
#include "engine/render/post_process_volume.h"
#include "engine/scene/scene.h"
#include "engine/ui/text.h"
#include "game/content/display_switches.h"
#include "game/content/menu_widgets.h"
#include "game/presentation/delay_to_activate.h"
#include "game/presentation/graphics_settings.h"
#include "game/presentation/pause.h"

namespace game {
namespace {

namespace w = menuWidgets;
using engine::Vec2;

// Over the HUD and the loot windows; the inventory it opens is drawn over it.
constexpr int pauseSortOrder = 30;
// Above the pause canvas at 30, so the cover hides the panel from which the player leaves.
constexpr int loadingSortOrder = 60;
constexpr int openerSortOrder = 5;

// Calls `action` on the level's pause while it lives.
template <typename Action>
std::function<void()> onPause(Pause& pause, Action action) {
    // Takes a callable instead of a member pointer and passes it the living Pause; a press after
    // the level's Pause is gone does nothing.
    return [live = engine::Ref<Pause>(pause), action] {
        if (live) action(*live);
    };
}

// The pause panel, a modal panel whose close button (and the back key) resumes.
engine::Object& buildPanel(engine::Scene& scene, Pause& pause, engine::Object& inventoryScreen) {
    engine::Object& root = w::canvas(scene, "PauseMenu", pauseSortOrder);
    // Resume and the back key go through closePanel, so that Pause learns of the closing; merely
    // hiding the panel would bypass it.
    engine::Object& panel = w::modal(root, "PausePanel", "Paused", {900.0f, 720.0f}, "Resume",
                                     onPause(pause, [](Pause& p) { p.closePanel(); }), "Resume");
    addDisplaySwitches(panel, {0.0f, 110.0f});
    const Vec2 buttonSize{360.0f, w::look::buttonHeight};
    w::button(panel, "Inventory", "Inventory", {-200.0f, -180.0f}, buttonSize,
              [shown = engine::Ref<engine::Object>(inventoryScreen)] {
                  if (shown) shown->setActive(true);
              });
    w::button(panel, "MainMenu", "Main menu", {200.0f, -180.0f}, buttonSize,
              onPause(pause, [](Pause& p) { p.exitGame(); }));
    return panel;
}

engine::Object& buildLoadingScreen(engine::Scene& scene) {
    engine::Object& overlay = w::canvas(scene, "PauseLoading", loadingSortOrder);
    engine::Object& loading = w::fullPanel(overlay, "LoadingScreen", w::look::background);
    w::label(loading, "Text", "Loading...", {0.0f, 0.0f}, {800.0f, 80.0f}, w::look::headingSize);
    return loading;
}

}  // namespace

Pause& buildPauseScreen(engine::Scene& scene, engine::Camera& mainCamera,
                        engine::Object& inventoryScreen) {
    engine::Object& volume = scene.createObject("PostProcessing");
    auto& settings = scene.createObject("GraphicsSettings").addComponent<GraphicsSettings>();
    // The settings keep plain pointers to the volume and the camera, so neither may be destroyed
    // while the settings still use them.
    settings.PostProcessOBJ = &volume.addComponent<engine::PostProcessVolume>();
    settings.maincam = &mainCamera;

    auto& pause = scene.createObject("Pause").addComponent<Pause>();
    pause.grapSettings = &settings;
    // Despite its name, `inventory` receives the pause panel; the inventory screen is known just
    // to the panel's Inventory button.
    pause.inventory = &buildPanel(scene, pause, inventoryScreen);
    pause.loadingScreen = &buildLoadingScreen(scene);
    engine::Object& opener = w::canvas(scene, "PauseOpener", openerSortOrder);
    w::button(opener, "PauseButton", "Pause", {-560.0f, 470.0f}, {240.0f, w::look::buttonHeight},
              onPause(pause, [](Pause& p) { p.openPanel(); }));
    // A player who has not found the pause yet is told of the key after a while.
    engine::ui::Text& hint = w::label(opener, "PauseHint", "Esc: pause", {-560.0f, 415.0f},
                                      {240.0f, 40.0f}, w::look::smallSize);
    hint.color = w::look::faintText;
    // Placed on the canvas and not on the hint, so the component's own object stays active while
    // the hint is hidden. The delay is the component's own, as none is set here.
    opener.addComponent<DelayToActivate>().obj = &hint.object();
    return pause;
}

}  // namespace game
