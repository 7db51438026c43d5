// The combat camera's work in one frame of a full level: the shipped level of difficulty 3
// (four blocks, the shipped enemies of its waves alive), with the player placed on every metre
// of the level in turn, along walls, in corners and in the open. Per frame the controller drives
// the rig (view, distance, look point, aim), casts toward the camera and, where geometry stands
// behind the player, pulls the camera in or lifts it over; beside it the baseline of the rig
// update alone. Median, 99th percentile and worst, in microseconds. Target: 20 us per frame.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/audio/recording_mixer.h"
#include "engine/camera/camera_rig_driver.h"
#include "engine/platform/random.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "game/combat/targeting.h"
#include "game/content/level_content.h"
#include "game/content/level_wiring.h"
#include "game/core/character_sheet.h"
#include "game/core/game_manager.h"
#include "game/presentation/cinemachine_controller.h"
#include "game/run/map_block.h"
#include "game/run/spawn_manager.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrame = 1.0 / 30.0;

struct Spread {
    double median = 0.0;
    double p99 = 0.0;
    double worst = 0.0;
};

Spread spreadOf(std::vector<double> us) {
    std::sort(us.begin(), us.end());
    return {us[us.size() / 2], us[us.size() * 99 / 100], us.back()};
}

template <typename Work>
double microseconds(Work&& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

}  // namespace

int main() {
    engine::setAudioMixer(std::make_shared<engine::RecordingMixer>());
    game::characterSheet::calculateStats(true);
    const game::levelContent& content = game::levelContent::shipped();
    engine::Runtime runtime;
    runtime.random().reseed(5);
    runtime.registerScene(2, [&](engine::Scene& scene) { game::wireLevel(scene, content); });
    game::gameManager::difficultyModifier = 3;
    runtime.loadScene(2);
    runtime.step(kFrame);

    game::spawnManager& level = *game::spawnManager::SpawnManager;
    engine::Object& player = *level.player;
    game::cinemachineController& camera = *runtime.scene().findFirst<game::cinemachineController>();
    engine::CameraRigDriver& rig = *camera.brain;
    // Every wave at once: the triggers in order, each wave's first enemies alive.
    for (size_t wave = 0; wave + 1 < level.blocks.size(); ++wave) {
        player.transform().setPosition(level.blocks[wave]->trigger->transform().position());
        for (int i = 0; i < 60; ++i)
            runtime.step(kFrame);
    }

    std::vector<double> full, alone;
    size_t living = 0;
    for (const auto& block : level.blocks) {
        const engine::Vec3 origin = block->object().transform().position();
        const float length =
            block->ExitPos ? block->ExitPos->transform().position().z - origin.z : 30.0f;
        for (float z = 1.5f; z < length; z += 1.0f) {
            for (float x = -9.2f; x <= 9.2f; x += 1.0f) {
                player.transform().setPosition(origin + engine::Vec3{x, 0.9f, z});
                runtime.step(kFrame);
                full.push_back(microseconds([&] {
                    camera.targetMode(false);
                    camera.lateUpdate();
                }));
                alone.push_back(microseconds([&] { rig.manualUpdate(); }));
                living = std::max(living, level.tar->allEnemies.size());
            }
        }
    }
    const Spread withChecks = spreadOf(full);
    const Spread baseline = spreadOf(alone);
    std::printf("camera frame in a %zu-block level, %zu places, up to %zu enemies alive\n",
                level.blocks.size(), full.size(), living);
    std::printf("  controller with wall checks: median %.2f us, p99 %.2f us, worst %.2f us\n",
                withChecks.median, withChecks.p99, withChecks.worst);
    std::printf("  baseline, rig update alone:  median %.2f us, p99 %.2f us, worst %.2f us\n",
                baseline.median, baseline.p99, baseline.worst);
    engine::setAudioMixer(nullptr);
    return 0;
}
