// The main loop's cost of the backend client under the profile refresh: three reads (inventory,
// statistics, inventory) once a second of game time, at 60 frames a second, against the
// embedded backend holding a player with a full protocol collection. Frames are paced by a
// short sleep standing in for the rest of the frame, so answers arrive between frames as they
// do in the game. Prints the client's time per frame (mean, 99th percentile, worst) and per
// request; the target is a mean of at most 20 us per frame.

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "game/online/embedded_server.h"
#include "game/online/game_backend.h"
#include "game/online/http_transport.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int framesPerSecond = 60;
constexpr int seconds = 30;
constexpr int protocols = 24;

template <class Done>
void pumpUntil(game::HttpTransport& transport, Done done) {
    while (!done()) {
        transport.pump();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

// Signs in and fills the account as a player well into the game would have it.
void preparePlayer(game::HttpTransport& transport, game::GameBackend& backend) {
    bool signedIn = false;
    backend.loginWithDeviceId("bench-device", [&](const game::SignInResult&) { signedIn = true; },
                              {});
    pumpUntil(transport, [&] { return signedIn; });
    int granted = 0;
    for (int i = 0; i < protocols; ++i)
        backend.executeFunction("grantItem",
                                {{"itemName", "Stable Longetivity Protocol"},
                                 {"itemLevel", 1},
                                 {"itemData", "007200010101"},
                                 {"isEquipped", -1}},
                                [&](const game::FunctionResult&) { ++granted; }, {});
    backend.executeFunction("AddMoney", {{"amount", 65}},
                            [&](const game::FunctionResult&) { ++granted; }, {});
    backend.executeFunction("UpdateHighestDifficulty", {{"HighestDifficulty", 1}},
                            [&](const game::FunctionResult&) { ++granted; }, {});
    pumpUntil(transport, [&] { return granted == protocols + 2; });
}

int measure(game::HttpTransport& transport, game::GameBackend& backend) {
    constexpr int frames = framesPerSecond * seconds;
    std::vector<double> frameMicros;
    frameMicros.reserve(frames);
    int answers = 0;
    int errors = 0;
    std::size_t kept = 0;  // what a profile would keep of the answers
    auto onInventory = [&](const game::Inventory& read) {
        ++answers;
        kept += read.items.size() + read.virtualCurrency.size();
    };
    auto onStatistics = [&](const std::vector<game::Statistic>& read) {
        ++answers;
        kept += read.size();
    };
    auto onError = [&](const game::BackendError&) { ++errors; };

    double sendMicros = 0;
    double deliverMicros = 0;
    auto micros = [](Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count();
    };
    for (int frame = 0; frame < frames; ++frame) {
        const Clock::time_point start = Clock::now();
        transport.pump();
        const Clock::time_point delivered = Clock::now();
        if (frame % framesPerSecond == 0) {
            backend.getInventory(onInventory, onError);
            backend.getPlayerStatistics(onStatistics, onError);
            backend.getInventory(onInventory, onError);
        }
        const Clock::time_point end = Clock::now();
        deliverMicros += micros(delivered - start);
        sendMicros += micros(end - delivered);
        frameMicros.push_back(micros(end - start));
        std::this_thread::sleep_for(std::chrono::microseconds(1000));
    }
    pumpUntil(transport, [&] { return transport.pending() == 0; });

    const double total = std::accumulate(frameMicros.begin(), frameMicros.end(), 0.0);
    std::vector<double> sorted = frameMicros;
    std::sort(sorted.begin(), sorted.end());
    const int requests = 3 * seconds;
    std::printf("backend client, profile refresh of 3 requests per second at %d frames/s\n",
                framesPerSecond);
    std::printf("  frames %d, requests %d, answers %d, errors %d (%zu values read)\n", frames,
                requests, answers, errors, kept);
    std::printf("  main-loop time per frame: mean %.2f us, p99 %.2f us, worst %.2f us\n",
                total / frames, sorted[frames * 99 / 100], sorted.back());
    std::printf("  main-loop time per request: send %.2f us + deliver %.2f us\n",
                sendMicros / requests, deliverMicros / requests);
    return errors == 0 && answers == requests ? 0 : 1;
}

}  // namespace

int main() {
    char pattern[] = "/tmp/prismfall-bench-XXXXXX";
    const std::filesystem::path folder = ::mkdtemp(pattern);
    int status = 0;
    {
        game::EmbeddedServer server(game::EmbeddedServer::databaseIn(folder), "prismfall");
        game::HttpTransport transport;
        game::GameBackend backend(transport, server.url());
        preparePlayer(transport, backend);
        status = measure(transport, backend);
    }
    std::filesystem::remove_all(folder);
    return status;
}
