// A full drawn frame of the shipped level of difficulty 3 with 200 enemies fighting the player
// (a third each of brawlers, gunners and lobbers, placed over the first blocks), the player
// firing all the time: the game's level scene with its HUD, the game's step, scene collection,
// the UI and the picture at 1280x720, through the same window and frame path as the game. The
// player's health is refilled each frame so that the fight goes on. Prints milliseconds and frames
// per second.
//
// The target machine renders in software on two cores; to measure like it:
//     taskset -c 0,1 build/release/bench/app/bench_app_level_frame
// (Mesa's llvmpipe is limited to LP_NUM_THREADS=2 worker threads unless already set.)
// Arguments: [frames] [enemies] [quality level] [a PNG file to save the frame after the run in]

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "app/desktop_app.h"
#include "app/render/gl.h"
#include "bench/app/process_cpu.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/recording_mixer.h"
#include "engine/platform/random.h"
#include "engine/render/screenshot_requests.h"
#include "engine/scene/runtime.h"
#include "game/combat/player_properties.h"
#include "game/combat/targeting.h"
#include "game/content/content_file.h"
#include "game/content/game_scenes.h"
#include "game/content/level_content.h"
#include "game/core/character_sheet.h"
#include "game/core/game_manager.h"
#include "game/run/map_block.h"
#include "game/run/spawn_manager.h"

namespace {

constexpr glm::ivec2 kSize{1280, 720};
constexpr double kFrame = 1.0 / 60.0;
constexpr int kWarmUpFrames = 60;

// Spreads the enemies over the level's blocks from the start on, a row of five across each
// two metres of a block, so that they come at the player from ahead.
void placeEnemies(engine::Scene& scene, const game::levelContent& content,
                  const game::spawnManager& level, int count) {
    const char* kinds[] = {"brawler_red", "gunner_blue", "lobber_green"};
    int placed = 0;
    for (const auto& block : level.blocks) {
        const engine::Vec3 origin = block->object().transform().position();
        const float length =
            block->ExitPos ? block->ExitPos->transform().position().z - origin.z : 30.0f;
        for (float z = 6.0f; z < length - 2.0f && placed < count; z += 2.0f) {
            for (float x = -6.0f; x <= 6.0f && placed < count; x += 3.0f, ++placed) {
                scene.instantiate(*content.enemies().find(kinds[placed % 3]),
                                  origin + engine::Vec3{x, 1.0f, z});
            }
        }
    }
}

void refillHealth(const game::spawnManager& level) {
    if (auto* properties = level.player->getComponent<game::playerProperties>())
        properties->health = game::characterSheet::maxHealth;
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 300;
    const int enemies = argc > 2 ? std::atoi(argv[2]) : 200;
    const int quality = argc > 3 ? std::atoi(argv[3]) : 1;
    const char* picture = argc > 4 ? argv[4] : nullptr;
    setenv("LP_NUM_THREADS", "2", 0);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL video does not start: %s\n", SDL_GetError());
        return 1;
    }
    engine::setAudioMixer(std::make_shared<engine::RecordingMixer>());
    game::characterSheet::calculateStats(true);
    const game::levelContent& content = game::levelContent::shipped();
    {
        engine::Runtime runtime;
        runtime.random().reseed(5);
        runtime.setQualityLevel(quality);
        runtime.registerScene(2, game::buildLevelScene);
        game::gameManager::difficultyModifier = 3;

        app::DesktopOptions desktop;
        desktop.window.size = kSize;
        desktop.window.hidden = true;
        desktop.window.vsync = false;
        desktop.spriteFolder = game::assetsDirectory() / "sprites";
        desktop.sprites = engine::ui::SpriteCatalog::load(desktop.spriteFolder / "sprites.json");
        app::DesktopApp app(runtime, std::move(desktop));
        // The player holds fire the whole run.
        runtime.input().setSource(nullptr);
        runtime.input().scripted().setButton("Fire1", true);
        runtime.loadScene(2);
        app.frame(kFrame);

        game::spawnManager& level = *game::spawnManager::SpawnManager;
        placeEnemies(runtime.scene(), content, level, enemies);
        for (int i = 0; i < kWarmUpFrames; ++i) {
            refillHealth(level);
            app.frame(kFrame);
        }
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = bench::processCpuSeconds();
        for (int i = 0; i < frames; ++i) {
            refillHealth(level);
            app.frame(kFrame);
        }
        glFinish();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double cpu = bench::processCpuSeconds() - cpuStart;
        const app::DrawStats& drawn = app.lastDraw();
        std::printf(
            "level_frame: difficulty 3, %d enemies placed, %zu alive at the end, %dx%d, quality "
            "%d, %d frames\n",
            enemies, level.tar->allEnemies.size(), kSize.x, kSize.y, quality, frames);
        std::printf(
            "  %7.3f ms/frame %7.1f frames/s, CPU %7.3f ms/frame (%zu meshes, %zu particles, "
            "%zu UI vertices, shadows %s, bloom %s)\n",
            seconds * 1000.0 / frames, frames / seconds, cpu * 1000.0 / frames, drawn.meshes,
            drawn.particles, drawn.uiVertices, drawn.shadows ? "on" : "off",
            drawn.bloom ? "on" : "off");
        if (picture) {
            refillHealth(level);
            engine::requestScreenshot(picture);
            app.frame(kFrame);
        }
    }
    engine::setAudioMixer(nullptr);
    SDL_Quit();
    return 0;
}
