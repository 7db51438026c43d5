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

// Starts kRoutines routines made by `make` and times one frame per iteration.
template <typename Make>
void framesWith(benchmark::State& state, Make make) {
    engine::Runtime runtime;
    auto& host = runtime.scene().createObject("host").addComponent<Host>();
    for (int i = 0; i < kRoutines; ++i)
        host.startRoutine(make(host));
    for (auto _ : state)
        runtime.step(1.0 / 60.0);
    perRoutine(state);
}

void BM_ResumeNextFrame(benchmark::State& state) {
    framesWith(state, [](Host& h) { return h.everyFrame(); });
}
BENCHMARK(BM_ResumeNextFrame);

// A wait of one frame time: every routine is due every frame.
void BM_ResumeTimedWait(benchmark::State& state) {
    framesWith(state, [](Host& h) { return h.timed(1.0 / 60.0); });
}
BENCHMARK(BM_ResumeTimedWait);

// Waits that are looked at but not due.
void BM_WaitingNotDue(benchmark::State& state) {
    framesWith(state, [](Host& h) { return h.timed(1e9); });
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
