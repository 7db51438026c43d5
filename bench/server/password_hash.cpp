// One argon2id verification at the server's default cost (2 passes over 19 MiB), on one thread
// and on several at once: the time of one hash bounds an email sign-in, and the threads show
// how far hashing scales over cores that share the memory bus and the last-level cache.

#include "server/core/password_hasher.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

const server::PasswordHasher& hasher() {
    static const server::PasswordHasher instance{server::PasswordCost{}};
    return instance;
}

void BM_VerifyPassword(benchmark::State& state) {
    static const std::string stored = hasher().hash("correct horse battery");
    for (auto _ : state)
        benchmark::DoNotOptimize(hasher().verify(stored, "correct horse battery"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_VerifyPassword)->ThreadRange(1, 4)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
