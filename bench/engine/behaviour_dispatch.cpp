// Per-frame dispatch of 10,000 active behaviours (target: <= 10 ns per behaviour per frame),
// beside a plain loop of virtual calls over the same objects as the baseline.

#include "engine/scene/runtime.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kBehaviours = 10'000;

class Ticker : public engine::Behaviour {
  public:
    void update() override { ++ticks; }
    std::uint64_t ticks = 0;
};

// Behaviours that take no per-frame part; they must cost nothing.
class Idle : public engine::Behaviour {};

void perBehaviour(benchmark::State& state, int count) {
    state.counters["per_behaviour"] = benchmark::Counter(
        static_cast<double>(count),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_UpdatePass(benchmark::State& state) {
    engine::Runtime runtime;
    for (int i = 0; i < kBehaviours; ++i) {
        engine::Object& o = runtime.scene().createObject("ticker");
        o.addComponent<Ticker>();
        o.addComponent<Idle>();
    }
    runtime.step(0.0);  // runs start for all
    for (auto _ : state)
        runtime.lifecycle().runPass(engine::Pass::Update);
    perBehaviour(state, kBehaviours);
}
BENCHMARK(BM_UpdatePass);

void BM_WholeFrame(benchmark::State& state) {
    engine::Runtime runtime;
    for (int i = 0; i < kBehaviours; ++i) {
        runtime.scene().createObject("ticker").addComponent<Ticker>();
    }
    for (auto _ : state)
        runtime.step(1.0 / 60.0);
    perBehaviour(state, kBehaviours);
}
BENCHMARK(BM_WholeFrame);

void BM_BaselineVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<engine::Behaviour>> owned;
    std::vector<engine::Behaviour*> list;
    for (int i = 0; i < kBehaviours; ++i) {
        owned.push_back(std::make_unique<Ticker>());
        list.push_back(owned.back().get());
    }
    for (auto _ : state) {
        for (engine::Behaviour* b : list)
            b->update();
        benchmark::ClobberMemory();
    }
    perBehaviour(state, kBehaviours);
}
BENCHMARK(BM_BaselineVirtualLoop);

}  // namespace

BENCHMARK_MAIN();
