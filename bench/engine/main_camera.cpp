// Camera::main in a scene of 500 and 1,000 objects (each with a few components) whose main
// camera sits last in hierarchy order, and in the same scene with no camera at all (movement
// asks each frame until the level's camera exists). The answer must not depend on the size of
// the scene.

#include "engine/camera/camera.h"
#include "engine/scene/runtime.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

struct Marker : engine::Component {};

void fillScene(engine::Runtime& runtime, int objects) {
    for (int i = 0; i < objects; ++i) {
        engine::Object& parent = runtime.scene().createObject("crate");
        parent.addComponent<Marker>();
        parent.createChild("part").addComponent<Marker>();
    }
}

void BM_MainCamera(benchmark::State& state) {
    engine::Runtime runtime;
    fillScene(runtime, static_cast<int>(state.range(0)) / 2);
    engine::Object& eye = runtime.scene().createObject("Main Camera");
    eye.setTag(std::string(engine::kMainCameraTag));
    eye.addComponent<engine::Camera>();
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::Camera::main(runtime));
}
BENCHMARK(BM_MainCamera)->Arg(500)->Arg(1'000);

void BM_MainCameraNone(benchmark::State& state) {
    engine::Runtime runtime;
    fillScene(runtime, static_cast<int>(state.range(0)) / 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::Camera::main(runtime));
}
BENCHMARK(BM_MainCameraNone)->Arg(500)->Arg(1'000);

}  // namespace

BENCHMARK_MAIN();
