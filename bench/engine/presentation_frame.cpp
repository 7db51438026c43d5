// Per-frame cost of the presentation services on fixed workloads:
//  - UI: a menu of 40 panels x 5 buttons with captions (400 graphics) plus a scroll list of 60
//    rows; the pointer routing of one frame (layout, hit test, hover) and the renderer's draw
//    list, per graphic. Budget: well under 1 ms per frame for the whole menu.
//  - Animation: 200 player animators with two layers advanced by one frame, per animator,
//    beside the bare parameter writes the game makes each frame as the baseline.
//  - Camera rig: one placement of the level camera (closed-form aim), per update.

#include "engine/animation/animation_system.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller_file.h"
#include "engine/camera/camera.h"
#include "engine/camera/camera_rig_driver.h"
#include "engine/camera/virtual_camera.h"
#include "engine/scene/runtime.h"
#include "engine/scene/template.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/vertical_layout.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

using engine::Vec2;

void perUnit(benchmark::State& state, const char* name, std::size_t count) {
    state.counters[name] = benchmark::Counter(
        static_cast<double>(count),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

engine::Object& placed(engine::Object& parent, const std::string& name, Vec2 position, Vec2 size) {
    engine::Object& made = parent.createChild(name);
    made.addComponent<engine::ui::RectTransform>().anchorAt(Vec2{0.0f}, size, position);
    return made;
}

// The menu workload; returns how many graphics it draws.
std::size_t buildMenu(engine::Runtime& runtime) {
    engine::Object& screen = runtime.scene().createObject("menu");
    screen.addComponent<engine::ui::Canvas>().referenceResolution = {1920.0f, 1080.0f};
    for (int p = 0; p < 40; ++p) {
        engine::Object& panel =
            placed(screen, "panel", {(p % 8) * 240.0f, (p / 8) * 200.0f}, {230, 190});
        panel.addComponent<engine::ui::Image>();
        for (int b = 0; b < 5; ++b) {
            engine::Object& button = placed(panel, "button", {10.0f, 10.0f + b * 36.0f}, {210, 32});
            button.addComponent<engine::ui::Image>();
            button.addComponent<engine::ui::Button>();
            placed(button, "caption", {0, 0}, {210, 32})
                .addComponent<engine::ui::Text>("<b>Play</b> 3");
        }
    }
    engine::Object& list = placed(screen, "list", {1500, 100}, {400, 600});
    list.addComponent<engine::ui::Image>();
    engine::Object& content = placed(list, "content", {0, 0}, {0, 0});
    content.addComponent<engine::ui::VerticalLayout>().spacing = 4.0f;
    auto& view = list.addComponent<engine::ui::ScrollView>();
    view.content = *content.getComponent<engine::ui::RectTransform>();
    const engine::Template row("row", [](engine::Object& root) {
        root.addComponent<engine::ui::RectTransform>().sizeDelta = {0, 48};
        root.addComponent<engine::ui::Image>();
        root.createChild("name").addComponent<engine::ui::Text>("friend");
    });
    for (int r = 0; r < 60; ++r)
        view.addRow(row);
    return engine::ui::UiSystem::drawList(runtime).size();
}

void BM_UiRoutingFrame(benchmark::State& state) {
    engine::Runtime runtime;
    const std::size_t graphics = buildMenu(runtime);
    float x = 0.0f;
    for (auto _ : state) {
        x = x > 1900.0f ? 0.0f : x + 7.0f;
        runtime.input().scripted().setPointer(false, {x, 400.0f});
        runtime.step(1.0 / 60.0);
    }
    perUnit(state, "per_graphic", graphics);
}
BENCHMARK(BM_UiRoutingFrame);

void BM_UiDrawList(benchmark::State& state) {
    engine::Runtime runtime;
    const std::size_t graphics = buildMenu(runtime);
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::ui::UiSystem::drawList(runtime));
    perUnit(state, "per_graphic", graphics);
}
BENCHMARK(BM_UiDrawList);

constexpr int kAnimators = 200;

std::filesystem::path playerController() {
    return std::filesystem::path(PRISMFALL_ASSETS_DIR) / "animation/player.json";
}

// The players of the animation workload and the parameter writes the game makes each frame
// (the stick rests and moves every half second).
class AnimatorCrowd {
  public:
    explicit AnimatorCrowd(engine::Runtime& runtime) {
        const auto controller = engine::loadAnimatorController(playerController());
        for (int i = 0; i < kAnimators; ++i)
            animators_.push_back(
                &runtime.scene().createObject("player").addComponent<engine::Animator>(controller));
    }
    void writeParameters() {
        const bool still = (++frame_ / 30) % 2 == 0;
        for (engine::Animator* anim : animators_) {
            anim->setBool("VectorZero", still);
            anim->setFloat("DirX", 0.6f);
            anim->setBool("TargetMode", !still);
        }
    }

  private:
    std::vector<engine::Animator*> animators_;
    int frame_ = 0;
};

void BM_AnimatorFrame(benchmark::State& state) {
    engine::Runtime runtime;
    AnimatorCrowd crowd(runtime);
    auto& system = *runtime.scene().findModule<engine::AnimationSystem>();
    for (auto _ : state) {
        crowd.writeParameters();
        system.afterRoutines(1.0f / 60.0f);
    }
    perUnit(state, "per_animator", kAnimators);
}
BENCHMARK(BM_AnimatorFrame);

void BM_AnimatorParameterWritesOnly(benchmark::State& state) {
    engine::Runtime runtime;
    AnimatorCrowd crowd(runtime);
    for (auto _ : state)
        crowd.writeParameters();
    perUnit(state, "per_animator", kAnimators);
}
BENCHMARK(BM_AnimatorParameterWritesOnly);

void BM_CameraRigUpdate(benchmark::State& state) {
    engine::Runtime runtime;
    engine::Scene& scene = runtime.scene();
    engine::Object& player = scene.createObject("player");
    engine::Object& target = scene.createObject("Target");
    auto& rig = scene.createObject("virtual camera").addComponent<engine::VirtualCamera>();
    rig.follow = player;
    rig.lookAt = target;
    rig.lens.fieldOfView = 120.0f;
    rig.aimStage = {0.5f, 0.3f, 0.1f, 0.05f};
    engine::Object& main = scene.createObject("Main Camera");
    main.addComponent<engine::Camera>();
    auto& driver = main.addComponent<engine::CameraRigDriver>();
    float angle = 0.0f;
    for (auto _ : state) {
        angle += 0.05f;
        target.transform().setPosition({5.0f * std::sin(angle), 0.0f, 5.0f * std::cos(angle)});
        driver.manualUpdate();
    }
}
BENCHMARK(BM_CameraRigUpdate);

}  // namespace

BENCHMARK_MAIN();
