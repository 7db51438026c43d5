// Frame cost of the renderer on a combat scene: 50 characters built from primitives, their
// bullets and impact sparks, a walled floor, at 1280x720, through the same scene collection and
// frame renderer the game uses. Prints milliseconds and frames per second per configuration.
//
// The target machine renders in software on two cores; to measure like it:
//     taskset -c 0,1 build/release/bench/app/bench_app_render_frame
// (Mesa's llvmpipe is limited to LP_NUM_THREADS=2 worker threads unless already set.)
// Arguments: [frames per configuration] [a PNG file to save the scene in]

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/platform/png_file.h"
#include "app/platform/window.h"
#include "app/render/frame_renderer.h"
#include "app/render/scene_collector.h"
#include "bench/app/process_cpu.h"
#include "engine/camera/camera.h"
#include "engine/render/character_model.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/runtime.h"

namespace {

// Window, camera and render view all take this size, so the picture's proportions agree with the
// camera's.
constexpr glm::ivec2 kSize{1280, 720};
// The grid formulas in buildArena assume ten columns by five rows; a 51st character would start a
// sixth row at z = 18, outside the -12 to 12 range.
constexpr int kCharacters = 50;
constexpr int kBulletsPerCharacter = 6;

void buildArena(engine::Scene& scene) {
    engine::Object& floor = scene.createObject("floor");
    floor.addComponent<engine::MeshRenderer>(engine::MeshShape::plane, engine::Vec3(60, 0, 60),
                                             engine::Vec4(0.45f, 0.47f, 0.5f, 1.0f));
    for (int i = 0; i < 24; ++i) {
        engine::Object& wall = scene.createObject("wall");
        // Twelve slots 5 m apart run from -27.5 to 27.5, first on the negative side, then on the
        // positive. Odd walls take the slot along x, even ones along z: i = 3 gives (-12.5, 1.5,
        // -28).
        float along = -27.5f + 5.0f * static_cast<float>(i % 12);
        float side = i < 12 ? -28.0f : 28.0f;
        wall.transform().setPosition(i % 2 ? engine::Vec3(along, 1.5f, side)
                                           : engine::Vec3(side, 1.5f, along));
        wall.addComponent<engine::MeshRenderer>(engine::MeshShape::box, engine::Vec3(4.5f, 3, 1),
                                                engine::Vec4(0.3f, 0.32f, 0.38f, 1.0f));
    }
    engine::Object& eye = scene.createObject("camera");
    eye.setTag(std::string(engine::kMainCameraTag));
    const engine::Vec3 from{0.0f, 14.0f, -26.0f};
    eye.transform().setPosition(from);
    // Target minus position gives the view direction (0, -14, 28), which looks down by about 27
    // degrees.
    eye.transform().setRotation(engine::lookRotation(engine::Vec3(0, 0, 2) - from));
    auto& camera = eye.addComponent<engine::Camera>();
    camera.setPixelSize(engine::Vec2(kSize));
    camera.farClipPlane = 200.0f;

    engine::Object& sun = scene.createObject("sun");
    sun.transform().setRotation(engine::euler(50.0f, -30.0f, 0.0f));
    sun.addComponent<engine::Light>();

    for (int i = 0; i < kCharacters; ++i) {
        engine::Object& character = scene.createObject("character");
        float x = -20.0f + 40.0f * static_cast<float>(i % 10) / 9.0f;
        // The integer division i / 10 picks the row and i % 10 the column: i = 23 is row 2, column
        // 3, so z = 0 and x is about -6.7.
        float z = -12.0f + 24.0f * static_cast<float>(i / 10) / 4.0f;
        character.transform().setPosition({x, 0.0f, z});
        // Steps of 37 degrees give all 50 characters different headings, so their bullets fly in
        // different directions.
        character.transform().setRotation(engine::euler(0.0f, 37.0f * static_cast<float>(i), 0.0f));
        engine::CharacterLook look;
        look.body = i == 0 ? engine::Vec4(0.2f, 0.5f, 0.9f, 1) : engine::Vec4(0.8f, 0.25f, 0.2f, 1);
        look.weaponGlow = engine::Vec3(1.5f, 0.6f, 0.2f);
        engine::addCharacterModel(character, look);
    }
}

// The bullets in flight: 12 cm particles at 40 m/s ahead of each character, as the player's
// weapons fire them.
void addBullets(engine::Scene& scene, std::vector<app::ParticleInstance>& out) {
    for (engine::Object* character : scene.rootObjects()) {
        // The name set in buildArena is the only thing that marks a shooter; floor, walls, camera
        // and sun are passed over.
        if (character->name() != "character") continue;
        for (int b = 0; b < kBulletsPerCharacter; ++b) {
            // Offsets are in the character's own space, from 1.0 m ahead for the first bullet to
            // 8.5 m for the sixth, and turn with it.
            engine::Vec3 local{0.3f, 1.3f, 1.0f + 1.5f * static_cast<float>(b)};
            engine::Vec3 velocity = character->transform().forward() * 40.0f;
            out.push_back({character->transform().transformPoint(local),
                           0.12f,
                           {1.0f, 0.7f, 0.3f, 1.0f},
                           glm::vec4(velocity, 0.0f)});
        }
    }
}

// User and system CPU seconds of the whole process (all of llvmpipe's threads).
struct Config {
    const char* name;
    bool shadows;
    bool bloom;
    int quality;
};

}  // namespace

int main(int argc, char** argv) {
    const int kFrames = argc > 1 ? std::atoi(argv[1]) : 300;
    setenv("LP_NUM_THREADS", "2", 0);
    // SDL picks its video driver during SDL_Init, so the hint has to come first; this driver needs
    // no display.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL video does not start: %s\n", SDL_GetError());
        return 1;
    }
    app::WindowOptions options;
    options.size = kSize;
    options.hidden = true;
    // With vsync on, the swap could wait for the display and the timing would show its refresh
    // rate.
    options.vsync = false;
    app::Window window(options);

    engine::Runtime runtime;
    buildArena(runtime.scene());
    app::FrameRenderer renderer;
    app::SceneCollector collector;
    app::RenderList list;
    app::UiDrawList ui;
    ui.addRect({{20, 20}, {320, 60}}, {0.0f, 0.0f, 0.0f, 0.5f});

    std::printf("render_frame: %d characters (%d meshes each), %d bullets, %dx%d, %d frames\n",
                kCharacters, 7, kCharacters * kBulletsPerCharacter, kSize.x, kSize.y, kFrames);
    // Compared with the first entry, the second adds only bloom and the third drops only shadows;
    // the fourth differs from the second only in quality.
    for (const Config& config : {Config{"shadows on, bloom off, quality 1", true, false, 1},
                                 Config{"shadows on, bloom on, quality 1", true, true, 1},
                                 Config{"shadows off, bloom off, quality 1", false, false, 1},
                                 Config{"shadows on, bloom on, quality 0", true, true, 0}}) {
        runtime.setQualityLevel(config.quality);
        app::RenderSettings settings;
        auto run = [&](int frames) {
            for (int i = 0; i < frames; ++i) {
                runtime.step(1.0 / 60.0);
                collector.collect(runtime, list, settings);
                addBullets(runtime.scene(), list.particles);
                // Set after collect, which is handed the same settings, so that the
                // configuration's own values are what render gets.
                settings.shadows = config.shadows;
                settings.bloom = config.bloom;
                renderer.render(list, ui, settings, {0, kSize, 1.0f});
                window.swap();
            }
            // GL may queue work and return early. Waiting here keeps warm-up drawing out of the
            // measured run and puts all of the measured drawing inside it.
            glFinish();
        };
        run(20);  // warm up: shaders compiled, buffers sized
        auto start = std::chrono::steady_clock::now();
        double cpuStart = bench::processCpuSeconds();
        run(kFrames);
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // CPU time sums over threads, so it can exceed the wall time: two threads busy for 10 ms
        // count as 20 ms.
        double cpu = bench::processCpuSeconds() - cpuStart;
        // The list still holds the last frame, so both printed counts describe that one frame, not
        // a sum over the run.
        size_t meshes = 0;
        for (const auto& shape : list.meshes)
            meshes += shape.size();
        std::printf(
            "  %-36s %7.3f ms/frame %7.1f frames/s, CPU %7.3f ms/frame (%zu meshes, "
            "%zu particles)\n",
            config.name, seconds * 1000.0 / kFrames, kFrames / seconds, cpu * 1000.0 / kFrames,
            meshes, list.particles.size());
    }
    // Drawn after all timing, from the last configuration's list but with default render settings,
    // so saving it affects no figure.
    if (argc > 2) app::writePng(argv[2], renderer.renderPicture(list, ui, {}, kSize, 1));
    return 0;
}
