#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/math.h"
#include "engine/platform/random.h"
#include "engine/scene/ref.h"
#include "engine/ui/ui_driver.h"
#include "game/tutorial/pilot_course.h"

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
// countdown; while enemies live or come it holds fire, circles any enemy within 4 m (diving
// past one within 2 m, every 2 s at most), walks up to the nearest when it is farther than 9 m
// or when no enemy has been hit for 4 s (letting go of fire for a frame each second then, so
// the aim, which keeps its target while fire is held, takes the enemy in front, and tapping
// the nearest enemy to lock onto it when the aim is on another), right up to
// it after 12 s without a hit, and in between keeps moving around itself as the
// tutorial pilot does (pilotCourse; a point not reached within 4 s is given up for another);
// with the wave gone it picks up the armed drops, nearest first (passing one that opens no
// window within 2 s of first coming within reach, or not reached in 20 s), then walks to the next
// wave's trigger and, once it is open, into the exit.
class BotPlayer {
  public:
    // `seed` draws the points it moves between; the game's own random source is left to the
    // game, so that a replay of the input, which plays without the bot, draws as it did.
    BotPlayer(engine::Runtime& runtime, std::shared_ptr<engine::ScriptedInput> input,
              std::uint32_t seed);

    // Decides the input of the next frame.
    void play();
    // Lets go of everything (the session takes over, e.g. to start a run).
    void letGo();

  private:
    bool answerPanels();
    bool answerGameOver();
    bool tap(const std::string& widget);
    void fight(engine::Object& player);
    // Taps the enemy where the camera shows it, which locks the aim onto it.
    void lockOnto(const engine::Object& enemy);
    // The stick toward the pilot's next point around `here`.
    engine::Vec2 wander(engine::Vec3 here, double now);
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
    double nextRetargetAt_ = 0.0;
    std::int64_t lastEnemyHealth_ = 0;
    // The drop walked to, since when, and since when it has been within reach.
    engine::Ref<engine::Object> goalDrop_;
    double goalDropSince_ = 0.0;
    std::optional<double> inReachSince_;
    std::vector<engine::Ref<engine::Object>> passedDrops_;
    game::pilotCourse course_;
    engine::Random random_;
    // The point moved to while fighting, and since when.
    std::optional<engine::Vec3> wanderPoint_;
    double wanderSince_ = 0.0;
};

}  // namespace app
