// Credits one player from C connections, K requests each, then checks that the balance grew by
// exactly the number of acknowledged credits. Prints the rate and latency percentiles.
#include <algorithm>
#include <atomic>
#include <iostream>
#include <thread>
#include <vector>

#include "bench_support.h"
#include "tests/support/loopback_http.h"

// Exits with 0 when the balance grew by the acknowledged credits, 2 when it did not, and 1 when an
// exception reaches main.
int main(int argc, char** argv) try {
    const int port = std::stoi(bench::argument(argc, argv, "port"));
    const std::string token = bench::argument(argc, argv, "token");
    const int connections = std::stoi(bench::argument(argc, argv, "connections", "64"));
    const int each = std::stoi(bench::argument(argc, argv, "requests-each", "500"));
    const std::string credit = R"({"params":{"amount":1},"log_event":true})";

    // Opens its own connection for each reading, so none is held idle during the load.
    auto balance = [&] {
        support::LoopbackConnection http(port);
        return http.request("GET", "/v1/inventory", "", token)
            .json()["currencies"]["MO"]
            .get<long>();
    };
    const long before = balance();
    // One list per connection, all created before the threads start, so each thread fills its own
    // element without a lock.
    std::vector<std::vector<std::chrono::nanoseconds>> latencies(
        static_cast<std::size_t>(connections));
    std::atomic<long> acknowledged{0};
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> threads;
    for (int c = 0; c < connections; ++c) {
        // c is copied because the loop changes it; the rest is captured by reference and outlives
        // the threads, which are joined below.
        threads.emplace_back([&, c] {
            support::LoopbackConnection http(port);
            auto& mine = latencies[static_cast<std::size_t>(c)];
            // Reserving up front keeps vector growth out of the run.
            mine.reserve(static_cast<std::size_t>(each));
            for (int i = 0; i < each; ++i) {
                const auto sent = std::chrono::steady_clock::now();
                auto answer = http.request("POST", "/v1/functions/AddMoney", credit, token);
                // Refused requests are timed too, so the percentiles and the rate cover all
                // answers, not just credits.
                mine.push_back(std::chrono::steady_clock::now() - sent);
                if (answer.status == 200) ++acknowledged;
            }
        });
    }
    // The lists and the final balance may be read only after every thread has finished.
    for (auto& thread : threads)
        thread.join();
    // The span includes starting the threads and opening their connections.
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::vector<std::chrono::nanoseconds> all;
    for (auto& list : latencies)
        all.insert(all.end(), list.begin(), list.end());
    std::sort(all.begin(), all.end());
    const long after = balance();
    // The defaults give 64 * 500 = 32000 credits.
    const long expected = static_cast<long>(connections) * each;
    std::printf(
        "RESULT requests=%zu rps=%.0f p50=%.3f p90=%.3f p99=%.3f acknowledged=%ld "
        "balance_change=%ld exact=%s\n",
        all.size(), static_cast<double>(all.size()) / seconds, bench::percentile_ms(all, 50),
        bench::percentile_ms(all, 90), bench::percentile_ms(all, 99), acknowledged.load(),
        after - before,
        (after - before == acknowledged && acknowledged == expected) ? "yes" : "NO");
    // Looser than the printed exact, which also needs every request acknowledged: 31990
    // acknowledged of 32000 with a change of 31990 prints NO but exits with 0.
    return after - before == acknowledged ? 0 : 2;
} catch (const std::exception& error) {
    std::cerr << "hot_wallet: " << error.what() << "\n";
    return 1;
}
