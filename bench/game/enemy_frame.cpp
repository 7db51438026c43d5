// A level frame with 50 enemies walking and attacking: a third each of brawlers, gunners and
// lobbers from the shipped templates, around the player on a 100 x 100 m floor with a built
// navigation mesh. Blows and throws place short-lived pieces as impacts do. Prints the cost of a
// whole frame and its share per enemy, beside the same frame with no enemies.

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/audio/recording_mixer.h"
#include "engine/navigation/nav_surface.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/platform/random.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "game/combat/impact_arming.h"
#include "game/combat/throwable_arming.h"
#include "game/content/enemy_templates.h"
#include "game/content/player_template.h"
#include "game/core/character_sheet.h"
#include "game/core/game_manager.h"

namespace {

// Divides the measured difference in main as well as setting the crowd size, so the per-enemy
// figure follows it.
constexpr int enemies = 50;
constexpr int warmUpFrames = 120;
constexpr int measuredFrames = 1200;
constexpr double frame = 1.0 / 60.0;

// Lives as long as an impact does.
class shortLivedImpact : public game::impactArming {
  public:
    // Shared by every instance, since each blow makes a new object; main reads the total once the
    // pieces themselves are gone.
    static inline int armed = 0;
    void Init(game::properties*, int32_t, int32_t, bool) override {
        ++armed;
        // At 60 frames a second 0.15 s is about 9 frames, so pieces do not pile up and make later
        // frames dearer than earlier ones.
        scene().destroy(object(), 0.15f);
    }
};

class shortLivedThrowable : public game::throwableArming {
  public:
    static inline int armed = 0;
    void init(game::properties*, int32_t) override {
        ++armed;
        // Two seconds are 120 frames, so a bomb outlives an impact by far and several can be in
        // the scene at once.
        scene().destroy(object(), 2.0f);
    }
};

// The enemy templates take these two recipes as their attack pieces, which is how the counting
// classes above get into the scene.
game::enemyAttackPieces pieces() {
    return {std::make_shared<const engine::Template>(
                "impact",
                [](engine::Object& root) {
                    root.addComponent<engine::SphereCollider>().isTrigger = true;
                    root.addComponent<shortLivedImpact>();
                }),
            std::make_shared<const engine::Template>("bomb", [](engine::Object& root) {
                root.addComponent<engine::SphereCollider>().isTrigger = true;
                root.addComponent<engine::RigidBody>();
                root.addComponent<shortLivedThrowable>();
            })};
}

// Builds a fresh level for each call and returns the mean wall time of a measured frame. The
// game's static state outlives the Runtime, so it is reset first; otherwise the second call would
// start from what the first one left.
double msPerFrame(int enemyCount) {
    game::gameManager::reset();
    game::characterSheet::reset();
    game::characterSheet::calculateStats(true);
    engine::Runtime runtime;
    runtime.random().reseed(5);
    engine::Scene& scene = runtime.scene();
    engine::Object& floor = scene.createObject("floor");
    // Centred half a metre down, the 1 m thick box has its top at y = 0.
    floor.transform().setPosition({0.0f, -0.5f, 0.0f});
    floor.addComponent<engine::BoxCollider>().size = {100.0f, 1.0f, 100.0f};
    // Built while the floor is the only object, so neither player nor enemies are part of the
    // scene at that point.
    floor.addComponent<engine::NavSurface>().buildNavMesh();
    scene.instantiate(game::playerTemplate::shipped().recipe(), engine::Vec3{0.0f, 0.9f, 0.0f});
    runtime.step(frame);
    const game::enemyTemplates templates(game::enemyTemplates::defaultFile(), pieces(),
                                         game::enemyDrops::load(game::enemyDrops::defaultFile()));
    const char* kinds[] = {"brawler_red", "gunner_blue", "lobber_green"};
    for (int i = 0; i < enemyCount; ++i) {
        const float angle = static_cast<float>(i) * 0.7f;
        // The radius cycles through 8, 14, 20, 26 and 32 m, inside the floor's 50 m half width.
        // Enemy 7 gets angle 4.9 rad, radius 20 m and kind 1, a gunner.
        const float radius = 8.0f + static_cast<float>(i % 5) * 6.0f;
        scene.instantiate(*templates.find(kinds[i % 3]),
                          engine::Vec3{radius * std::cos(angle), 1.0f, radius * std::sin(angle)});
    }
    // Two simulated seconds run untimed, so the start of the level stays out of the mean.
    for (int i = 0; i < warmUpFrames; ++i)
        runtime.step(frame);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < measuredFrames; ++i)
        runtime.step(frame);
    const std::chrono::duration<double, std::milli> spent =
        std::chrono::steady_clock::now() - start;
    return spent.count() / measuredFrames;
}

}  // namespace

int main() {
    engine::setAudioMixer(std::make_shared<engine::RecordingMixer>());
    const double empty = msPerFrame(0);
    const double full = msPerFrame(enemies);
    std::printf("level frame, player alone:      %.3f ms\n", empty);
    std::printf("level frame, %d enemies:        %.3f ms\n", enemies, full);
    // The difference is in milliseconds, hence the factor 1000: 0.5 ms more for 50 enemies prints
    // as 10 us each.
    std::printf("per enemy (walking, attacking): %.2f us\n", (full - empty) * 1000.0 / enemies);
    // The counters also run during warm-up, so the frame count given beside them is 1320, not
    // 1200.
    std::printf("blows landed: %d, bombs thrown: %d in %d frames\n", shortLivedImpact::armed,
                shortLivedThrowable::armed, warmUpFrames + measuredFrames);
    engine::setAudioMixer(nullptr);
    return 0;
}
