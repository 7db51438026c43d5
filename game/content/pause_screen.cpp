#include "game/content/pause_screen.h"

#include "engine/camera/camera.h"
#include "engine/render/post_process_volume.h"
#include "engine/scene/scene.h"
#include "engine/ui/text.h"
#include "game/content/display_switches.h"
#include "game/content/menu_widgets.h"
#include "game/presentation/graphics_settings.h"
#include "game/presentation/pause.h"

namespace game {
namespace {

namespace w = menuWidgets;
using engine::Vec2;
using engine::Vec4;

const Vec4 shade{0.02f, 0.03f, 0.06f, 0.82f};
const Vec4 panelColour{0.08f, 0.10f, 0.16f, 0.96f};
const Vec4 background{0.04f, 0.05f, 0.09f, 1.0f};
// Over the HUD and the loot windows; the inventory it opens is drawn over it.
constexpr int pauseSortOrder = 30;
constexpr int loadingSortOrder = 60;
constexpr int openerSortOrder = 5;

// Calls `action` on the level's pause while it lives.
template <typename Action>
std::function<void()> onPause(Pause& pause, Action action) {
    return [live = engine::Ref<Pause>(pause), action] {
        if (live) action(*live);
    };
}

engine::Object& buildPanel(engine::Scene& scene, Pause& pause, engine::Object& inventoryScreen) {
    engine::Object& root = w::canvas(scene, "PauseMenu", pauseSortOrder);
    w::fullPanel(root, "Shade", shade);
    engine::Object& panel = w::panel(root, "Panel", {0.0f, 0.0f}, {900.0f, 760.0f}, panelColour);
    w::label(panel, "Title", "<b>Paused</b>", {0.0f, 300.0f}, {800.0f, 80.0f}, 56);
    w::button(panel, "Resume", "Resume", {-200.0f, 180.0f}, {360.0f, 80.0f},
              onPause(pause, [](Pause& p) { p.closePanel(); }));
    w::button(panel, "Inventory", "Inventory", {200.0f, 180.0f}, {360.0f, 80.0f},
              [shown = engine::Ref<engine::Object>(inventoryScreen)] {
                  if (shown) shown->setActive(true);
              });
    addDisplaySwitches(panel, {0.0f, 0.0f});
    w::button(panel, "MainMenu", "Main menu", {0.0f, -290.0f}, {360.0f, 80.0f},
              onPause(pause, [](Pause& p) { p.exitGame(); }));
    root.setActive(false);
    return root;
}

engine::Object& buildLoadingScreen(engine::Scene& scene) {
    engine::Object& overlay = w::canvas(scene, "PauseLoading", loadingSortOrder);
    engine::Object& loading = w::fullPanel(overlay, "LoadingScreen", background);
    w::label(loading, "Text", "Loading...", {0.0f, 0.0f}, {800.0f, 80.0f}, 56);
    return loading;
}

}  // namespace

Pause& buildPauseScreen(engine::Scene& scene, engine::Camera& mainCamera,
                        engine::Object& inventoryScreen) {
    engine::Object& volume = scene.createObject("PostProcessing");
    auto& settings = scene.createObject("GraphicsSettings").addComponent<GraphicsSettings>();
    settings.PostProcessOBJ = &volume.addComponent<engine::PostProcessVolume>();
    settings.maincam = &mainCamera;

    auto& pause = scene.createObject("Pause").addComponent<Pause>();
    pause.grapSettings = &settings;
    pause.inventory = &buildPanel(scene, pause, inventoryScreen);
    pause.loadingScreen = &buildLoadingScreen(scene);
    engine::Object& opener = w::canvas(scene, "PauseOpener", openerSortOrder);
    w::button(opener, "PauseButton", "Pause", {-580.0f, 480.0f}, {220.0f, 70.0f},
              onPause(pause, [](Pause& p) { p.openPanel(); }));
    return pause;
}

}  // namespace game
