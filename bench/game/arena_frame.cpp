// A frame of the development arena with the player firing continuously at 50 enemy stand-ins:
// the cost of the player's combat behaviours (properties, movement with the firing and
// targeting steps it raises, shooting, targeting) per frame, and of the whole frame (physics,
// particles, animation and UI included) for comparison. The behaviours are switched off in the
// runtime and called by hand around the frame, so that their time can be read apart; their
// order and work are those of a normal frame. Target: at most 50 us per frame for the player's
// behaviours.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/platform/random.h"
#include "engine/scene/runtime.h"
#include "game/combat/movement.h"
#include "game/combat/player_properties.h"
#include "game/combat/shooting.h"
#include "game/combat/targeting.h"
#include "game/content/arena_scene.h"
#include "game/content/arena_stand_in.h"
#include "game/core/game_manager.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double frameSeconds = 1.0 / 60.0;
constexpr int warmUpFrames = 120;
constexpr int measuredFrames = 3600;
constexpr int standIns = 50;

double micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

void report(const char* what, std::vector<double> samples) {
    std::sort(samples.begin(), samples.end());
    const double mean = std::accumulate(samples.begin(), samples.end(), 0.0) / samples.size();
    std::printf("%-34s mean %8.2f us   median %8.2f us   p99 %8.2f us   worst %8.2f us\n", what,
                mean, samples[samples.size() / 2], samples[samples.size() * 99 / 100],
                samples.back());
}

}  // namespace

int main() {
    engine::Random::global().reseed(8);
    engine::Runtime runtime;
    game::arenaScene arena;
    runtime.registerScene(2, [&arena](engine::Scene& scene) {
        arena = game::buildArenaScene(scene, {.standIns = standIns, .ringRadius = 16.0f});
    });
    runtime.loadScene(2);

    auto& props = *arena.player->getComponent<game::playerProperties>();
    auto& steering = *arena.player->getComponent<game::movement>();
    auto& gun = *arena.player->getComponent<game::shooting>();
    auto& aim = *arena.player->getComponent<game::targeting>();

    runtime.input().scripted().setButton("Fire1", true);
    for (int i = 0; i < warmUpFrames; ++i)
        runtime.step(frameSeconds);

    props.setEnabled(false);
    steering.setEnabled(false);
    gun.setEnabled(false);
    aim.setEnabled(false);
    steering.targetingMode.add([&gun](bool mode) { gun.startShooting(mode); });
    steering.targetingMode.add([&aim](bool mode) { aim.startShooting(mode); });

    std::vector<double> behaviours;
    std::vector<double> frames;
    behaviours.reserve(measuredFrames);
    frames.reserve(measuredFrames);
    int firingFrames = 0;
    int rechargeFrames = 0;
    for (int i = 0; i < measuredFrames; ++i) {
        // Strafe back and forth so that the steering and the camera-relative frame do work.
        runtime.input().scripted().setAxis("Horizontal", (i / 90) % 2 == 0 ? 0.6f : -0.6f);
        const auto begin = Clock::now();
        props.update();
        steering.update();
        gun.update();
        aim.update();
        const auto middle = Clock::now();
        runtime.step(frameSeconds);
        const auto end = Clock::now();
        behaviours.push_back(micros(middle - begin));
        frames.push_back(micros(end - begin));
        firingFrames += steering.fireFlag() ? 1 : 0;
        rechargeFrames += gun.isReloading ? 1 : 0;
    }

    int32_t hits = 0;
    for (const auto& standIn : arena.standIns)
        hits += standIn->hits;
    std::printf(
        "arena: %d stand-ins, %d frames of 1/60 s, fire flag set in %d, recharging in %d,"
        " %d bullet hits\n",
        standIns, measuredFrames, firingFrames, rechargeFrames, hits);
    report("player behaviours per frame", behaviours);
    report("whole frame (behaviours included)", frames);
    return hits > 0 && firingFrames > measuredFrames / 2 ? 0 : 1;
}
