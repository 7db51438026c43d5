// Per-frame dispatch of 10,000 and 100,000 active behaviours (target at 100,000: <= 4 ns per
// behaviour per frame), beside a plain loop of virtual calls over the same objects as the
// baseline. Each behaviour sits on its own object, as in a level, so the pass walks memory
// laid out the way a real scene lays it out.

#include "engine/scene/runtime.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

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
    const auto count = static_cast<int>(state.range(0));
    engine::Runtime runtime;
    for (int i = 0; i < count; ++i) {
        engine::Object& o = runtime.scene().createObject("ticker");
        o.addComponent<Ticker>();
        o.addComponent<Idle>();
    }
    runtime.step(0.0);  // runs start for all
    for (auto _ : state)
        runtime.lifecycle().runPass(engine::Pass::Update);
    perBehaviour(state, count);
}
BENCHMARK(BM_UpdatePass)->Arg(10'000)->Arg(100'000);

void BM_WholeFrame(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    engine::Runtime runtime;
    for (int i = 0; i < count; ++i) {
        runtime.scene().createObject("ticker").addComponent<Ticker>();
    }
    for (auto _ : state)
        runtime.step(1.0 / 60.0);
    perBehaviour(state, count);
}
BENCHMARK(BM_WholeFrame)->Arg(10'000)->Arg(100'000);

void BM_BaselineVirtualLoop(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    const auto owned = std::make_unique<Ticker[]>(static_cast<std::size_t>(count));
    std::vector<engine::Behaviour*> list;
    for (int i = 0; i < count; ++i)
        list.push_back(&owned[static_cast<std::size_t>(i)]);
    for (auto _ : state) {
        for (engine::Behaviour* b : list)
            b->update();
        benchmark::ClobberMemory();
    }
    perBehaviour(state, count);
}
BENCHMARK(BM_BaselineVirtualLoop)->Arg(10'000)->Arg(100'000);

}  // namespace

BENCHMARK_MAIN();
