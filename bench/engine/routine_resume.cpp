// Resuming 10,000 waiting routines (target: <= 50 ns each), for next-frame and timed waits.

#include "engine/scene/runtime.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kRoutines = 10'000;

class Host : public engine::Behaviour {
  public:
    std::uint64_t steps = 0;
    engine::Routine everyFrame() {
        for (;;) {
            co_await engine::nextFrame();
            ++steps;
        }
    }
    engine::Routine timed(double seconds) {
        for (;;) {
            co_await engine::seconds(seconds);
            ++steps;
        }
    }
};

void perRoutine(benchmark::State& state) {
    state.counters["per_routine"] = benchmark::Counter(
        static_cast<double>(kRoutines),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ResumeNextFrame(benchmark::State& state) {
    engine::Runtime runtime;
    auto& host = runtime.scene().createObject("host").addComponent<Host>();
    for (int i = 0; i < kRoutines; ++i)
        host.startRoutine(host.everyFrame());
    for (auto _ : state)
        runtime.step(1.0 / 60.0);
    perRoutine(state);
}
BENCHMARK(BM_ResumeNextFrame);

void BM_ResumeTimedWait(benchmark::State& state) {
    engine::Runtime runtime;
    auto& host = runtime.scene().createObject("host").addComponent<Host>();
    // A wait of one frame time: every routine is due every frame.
    for (int i = 0; i < kRoutines; ++i)
        host.startRoutine(host.timed(1.0 / 60.0));
    for (auto _ : state)
        runtime.step(1.0 / 60.0);
    perRoutine(state);
}
BENCHMARK(BM_ResumeTimedWait);

void BM_WaitingNotDue(benchmark::State& state) {
    engine::Runtime runtime;
    auto& host = runtime.scene().createObject("host").addComponent<Host>();
    for (int i = 0; i < kRoutines; ++i)
        host.startRoutine(host.timed(1e9));
    for (auto _ : state)
        runtime.step(1.0 / 60.0);
    perRoutine(state);
}
BENCHMARK(BM_WaitingNotDue);

void BM_EmptyFrameBaseline(benchmark::State& state) {
    engine::Runtime runtime;
    for (auto _ : state)
        runtime.step(1.0 / 60.0);
    perRoutine(state);
}
BENCHMARK(BM_EmptyFrameBaseline);

}  // namespace

BENCHMARK_MAIN();
