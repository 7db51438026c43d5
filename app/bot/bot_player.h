#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/math.h"
#include "engine/scene/ref.h"
#include "engine/ui/ui_driver.h"

namespace engine {
class Object;
class Runtime;
class ScriptedInput;
}  // namespace engine

namespace app {

// The bot's hands: once a frame it looks at the screen and sets the stick, the fire and dive
// buttons and the pointer of a scripted input source, as a person would, and nothing else.
//
// Its policy, in order: a tap pressed last frame is let go; an open panel is answered by a tap
// on its button (the upgrade prompt's "Go on", the roulette's middle slot and then "Confirm",
// "Equip" for every equipment find, "Keep" for every protocol, "Got it" on a tutorial
// lesson once it shows, "Continue" under a run's results); the game-over window of a death is
// answered once by the video revive, and by the coins revive when the video button is gone or
// did not revive (the coins button shows only to a player who has the coins), then left to its
// countdown; while enemies live or come it
// holds fire, circles any enemy within 4 m (diving past one within 2 m, every 2 s at most),
// stands between 4 and 9 m, and walks up to the nearest when it is farther or when no enemy
// has been hit for 4 s; with the wave gone it picks up the
// armed drops, nearest first (passing one that opens no window within 2 s), then walks to the next
// wave's trigger and, once it is open, into the exit.
class BotPlayer {
  public:
    BotPlayer(engine::Runtime& runtime, std::shared_ptr<engine::ScriptedInput> input);

    // Decides the input of the next frame.
    void play();
    // Lets go of everything (the session takes over, e.g. to start a run).
    void letGo();

  private:
    bool answerPanels();
    bool answerGameOver();
    bool tap(const std::string& widget);
    void fight(engine::Object& player);
    void walkOn(engine::Object& player);
    // The next place to walk to; `drop` is set when it is a drop's.
    std::optional<engine::Vec3> nextGoal(const engine::Object& player, engine::Object*& drop) const;
    void steer(engine::Vec2 stick);
    void holdStill();

    engine::Runtime& runtime_;
    std::shared_ptr<engine::ScriptedInput> input_;
    engine::ui::UiDriver ui_;
    bool tapHeld_ = false;
    // What the game-over window of this death has been answered with.
    bool videoTried_ = false;
    bool coinsTried_ = false;
    double nextTapAt_ = 0.0;
    double nextDiveAt_ = 0.0;
    double lastHitAt_ = 0.0;
    std::int64_t lastEnemyHealth_ = 0;
    // The drop walked to, and since when it has been within reach.
    engine::Ref<engine::Object> goalDrop_;
    std::optional<double> inReachSince_;
    std::vector<engine::Ref<engine::Object>> passedDrops_;
};

}  // namespace app
