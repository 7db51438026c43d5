#pragma once

#include "engine/scene/behaviour.h"
#include "engine/scene/object.h"
#include "engine/scene/ref.h"

namespace game {

class GraphicsSettings;

// The level's pause. From difficulty 1 on, the back key (or the level's pause button) stops
// game time, holds the game's controls, hides the touch controls and shows the pause panel;
// the back key again, or the panel's resume button, hides the panel and lets time run.
// Everything that runs on game time (routines waiting seconds, physics, animation, delayed
// destroys) is held while paused and goes on exactly where it stood.
class Pause : public engine::Behaviour {
  public:
    engine::Ref<GraphicsSettings> grapSettings;
    // Shown while the main menu loads after exitGame.
    engine::Ref<engine::Object> loadingScreen;
    // The pause panel, a modal panel.
    engine::Ref<engine::Object> inventory;

    // Hides the loading screen.
    void start() override;
    // A level left while paused (by any way) does not leave the next scene paused.
    void onDestroy() override;
    // The back key, on release, opens the panel while no modal panel is open. The pause panel
    // is a modal panel: the back key closes it (with closePanel) as it closes any other.
    void update() override;

    // Time scale 0; the stick and the game's buttons read nothing until unpaused.
    void pauseGame();
    // Time runs again and the display settings changed while paused take effect.
    void unpauseGame();
    // Leaves the run for the main menu.
    void exitGame();

    // Hides the touch controls, shows the panel and pauses; nothing below difficulty 1.
    void openPanel();
    // Hides the panel, gives the touch controls back as they were and unpauses.
    void closePanel();
    bool isOpen() const;

  private:
    void setPaused(bool paused);

    bool paused_ = false;
    // Whether the touch controls were shown when the panel opened (another window, such as
    // the loot window, may have hidden them and will show them itself).
    bool controlsWereShown_ = false;
};

}  // namespace game
