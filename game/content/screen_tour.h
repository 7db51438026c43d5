#pragma once
// ScreenTour: a walk through the screens a player reaches, for the pictures of docs/screens/
// (`prismfall --screen-tour FOLDER`). Each step opens a screen the way the player or the game
// does (a click, the tutorial pilot's level, the exit's perk panel, a drop's window, a lethal
// hit), waits until it is shown and its labels have settled, and asks for a screenshot
// "<folder>/<step>-<sizeTag>.png". Once the last picture is taken it asks the runtime to quit.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/event.h"
#include "engine/ui/ui_driver.h"

namespace engine {
class Runtime;
}

namespace game {

class ScreenTour {
  public:
    struct Step {
        std::string name;
        // Opens the screen; runs once, when the step before it is done.
        std::function<void()> open;
        // Whether the screen is shown; the picture is taken `settleFrames` frames after.
        std::function<bool()> shown;
        // Frames for counting labels, lists and roulettes to come to rest.
        int settleFrames = 45;
        // Closes the screen, after its picture.
        std::function<void()> close;
    };

    // Starts with the next frame. `sizeTag` names the window size in the files ("1280x720").
    ScreenTour(engine::Runtime& runtime, std::filesystem::path folder, std::string sizeTag);
    ~ScreenTour();
    ScreenTour(const ScreenTour&) = delete;
    ScreenTour& operator=(const ScreenTour&) = delete;

    // Steps may wait this long for their screen before the tour gives up on it and moves on.
    static constexpr int patienceFrames = 60 * 240;

    const std::vector<Step>& steps() const { return steps_; }

  private:
    void buildSteps();
    void frame();

    engine::Runtime& runtime_;
    engine::ui::UiDriver ui_;
    std::filesystem::path folder_;
    std::string sizeTag_;
    std::vector<Step> steps_;
    size_t current_ = 0;
    bool opened_ = false;
    int waited_ = 0;
    int settled_ = 0;
    engine::ListenerHandle listener_;
};

}  // namespace game
