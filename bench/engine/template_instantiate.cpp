// Instantiating and destroying 1,000 objects of a 5-component template: cost per object.

#include "engine/scene/runtime.h"
#include "engine/scene/template.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// Measures the life of template-made objects in two ways that differ in when they are destroyed.
// The first benchmark destroys them from outside, after a frame has run; the second hands them to
// a behaviour that destroys them from its own update. Both build from one shared recipe and report
// through the same per-object counter, so their figures can be compared directly.
constexpr int kObjects = 1'000;

struct Body : engine::Component {
    float mass = 1.0f;
};
struct Shape : engine::Component {
    float radius = 0.5f;
};
struct Health : engine::Behaviour {
    int hp = 100;
    void awake() override { hp = hp * 2; }
};
struct Mover : engine::Behaviour {
    float speed = 3.0f;
    // The product is zero, so the object stays put while the cost of the call remains.
    void update() override { transform().translate({0, 0, speed * 0.0f}); }
};
struct Attack : engine::Behaviour {
    int damage = 5;
    void onEnable() override { ++damage; }
};

const engine::Template& enemy() {
    // A function-local static: the recipe is constructed on the first call and shared by both
    // benchmarks.
    static const engine::Template recipe("enemy", [](engine::Object& root) {
        root.addComponent<Body>().mass = 70.0f;
        root.addComponent<Shape>().radius = 0.4f;
        root.addComponent<Health>().hp = 60;
        root.addComponent<Mover>().speed = 4.0f;
        root.addComponent<Attack>().damage = 7;
    });
    return recipe;
}

void perObject(benchmark::State& state) {
    // The inverted rate reads as time per object: an iteration of 2 ms over 1,000 objects shows 2
    // us.
    state.counters["per_object"] = benchmark::Counter(
        static_cast<double>(kObjects),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_InstantiateAndDestroy(benchmark::State& state) {
    engine::Runtime runtime;
    std::vector<engine::Object*> made;
    made.reserve(kObjects);
    for (auto _ : state) {
        for (int i = 0; i < kObjects; ++i) {
            made.push_back(&runtime.scene().instantiate(enemy(), {float(i), 0, 0}));
        }
        runtime.step(1.0 / 60.0);  // start and one update for each
        for (engine::Object* o : made)
            runtime.scene().destroy(*o);
        // The pointers refer to destroyed objects by now and must not reach the next iteration.
        made.clear();
    }
    perObject(state);
}
BENCHMARK(BM_InstantiateAndDestroy)->Unit(benchmark::kMillisecond);

void BM_DestroyDuringAFrame(benchmark::State& state) {
    // The same, with the destroys queued during a pass and applied when it ends.
    struct Reaper : engine::Behaviour {
        std::vector<engine::Ref<engine::Object>> doomed;
        void update() override {
            for (auto& o : doomed) {
                // An empty reference is skipped, as there is nothing left to destroy.
                if (o) scene().destroy(*o);
            }
            doomed.clear();
        }
    };
    engine::Runtime runtime;
    auto& reaper = runtime.scene().createObject("reaper").addComponent<Reaper>();
    for (auto _ : state) {
        for (int i = 0; i < kObjects; ++i) {
            reaper.doomed.emplace_back(runtime.scene().instantiate(enemy(), {float(i), 0, 0}));
        }
        runtime.step(1.0 / 60.0);
    }
    perObject(state);
}
BENCHMARK(BM_DestroyDuringAFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
