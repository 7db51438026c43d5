/*
 * Ties the pause panel, the touch controls, the time scale and the input hold together.
 * `openPanel` and `closePanel` handle what is visible, and pausing, resuming and leaving all go
 * through `setPaused`, which keeps `paused_` in step with the runtime.
 */
#include "game/presentation/pause.h"

#include "engine/input/input.h"
#include "engine/scene/runtime.h"
#include "engine/ui/modal_panel.h"
#include "game/core/game_manager.h"
#include "game/core/scene_system.h"
#include "game/presentation/graphics_settings.h"

namespace game {
namespace {

void setActive(const engine::Ref<engine::Object>& object, bool active) {
    if (object) object->setActive(active);
}

}  // namespace

void Pause::start() {
    setActive(loadingScreen, false);
}

void Pause::update() {
    // An open panel (the pause panel among them) takes the press for itself.
    if (gameManager::difficultyModifier < 1 || engine::ui::ModalPanel::topmost()) return;
    if (engine::ui::ModalPanel::takeBackPress(runtime())) openPanel();
}

void Pause::onDestroy() {
    // Time scale and input hold belong to the runtime, so they would outlast this object.
    if (paused_) setPaused(false);
}

void Pause::pauseGame() {
    setPaused(true);
}

void Pause::unpauseGame() {
    setActive(gameManager::controlFreak, true);
    setPaused(false);
    if (grapSettings) grapSettings->checkSetting();
}

void Pause::exitGame() {
    setPaused(false);
    setActive(loadingScreen, true);
    SceneSystem::backToMain();
}

void Pause::openPanel() {
    // A second open would record the already hidden controls as not shown, and closing would then
    // leave them hidden.
    if (gameManager::difficultyModifier < 1 || isOpen()) return;
    controlsWereShown_ = gameManager::controlFreak && gameManager::controlFreak->activeSelf();
    setActive(gameManager::controlFreak, false);
    setActive(inventory, true);
    pauseGame();
}

void Pause::closePanel() {
    if (!isOpen()) return;
    setActive(inventory, false);
    unpauseGame();
    // `unpauseGame` shows the touch controls unconditionally, so hiding them again must come after
    // it.
    if (!controlsWereShown_) setActive(gameManager::controlFreak, false);
}

void Pause::setPaused(bool paused) {
    paused_ = paused;
    runtime().time().setTimeScale(paused ? 0.0f : 1.0f);
    runtime().input().holdControls(paused);
}

bool Pause::isOpen() const {
    return inventory && inventory->activeSelf();
}

}  // namespace game
