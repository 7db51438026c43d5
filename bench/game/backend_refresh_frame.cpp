// The main loop's cost of the backend client under the profile refresh: three reads (inventory,
// statistics, inventory) once a second of game time, at 60 frames a second. Frames are paced by
// a short sleep standing in for the rest of the frame, so answers arrive between frames as they
// do in the game. Prints the client's time per frame (mean, 99th percentile, worst) and per
// request; the target is a mean of at most 20 us per frame.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "game/online/game_backend.h"
#include "game/online/http_transport.h"
#include "tests/game/online/loopback_http_server.h"

namespace {

using Clock = std::chrono::steady_clock;

// An inventory as a player with a full protocol collection would have it.
std::string inventoryAnswer() {
    std::string items;
    for (int i = 0; i < 24; ++i) {
        if (i > 0) items += ",";
        items += R"({"instance_id":"9A0B1C2D3E4F50)" + std::to_string(10 + i) +
                 R"(","custom_data":{"itemName":"Protocol )" + std::to_string(i) +
                 R"(","itemLevel":"3","itemData":"007200010101","isEquipped":"0"}})";
    }
    return R"({"items":[)" + items +
           R"(],"currencies":{"CC":30,"EN":12,"GO":0,"MO":1250,"SC":44}})";
}

}  // namespace

int main() {
    const std::string inventory = inventoryAnswer();
    const std::string statistics =
        R"({"statistics":{"HighestDifficulty":14,"MaxHealth":3,"DamagePerBullet":2,"Armor":1,)"
        R"("DOTArmor":1,"HightScore":990,"Level":7,"Money":300}})";
    game::testing::LoopbackHttpServer server(
        [&](const httplib::Request& request, httplib::Response& response) {
            if (request.path == "/v1/auth/device")
                response.set_content(
                    R"({"session_token":"bench","player_id":"BENCH","newly_created":false})",
                    "application/json");
            else
                response.set_content(request.path == "/v1/stats" ? statistics : inventory,
                                     "application/json");
        });

    game::HttpTransport transport;
    game::GameBackend backend(transport, server.url());
    bool signedIn = false;
    backend.loginWithDeviceId("bench-device", [&](const game::SignInResult&) { signedIn = true; },
                              {});
    while (!signedIn)
        transport.pump();

    constexpr int framesPerSecond = 60;
    constexpr int seconds = 30;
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

    for (int frame = 0; frame < frames; ++frame) {
        const Clock::time_point start = Clock::now();
        transport.pump();
        if (frame % framesPerSecond == 0) {
            backend.getInventory(onInventory, onError);
            backend.getPlayerStatistics(onStatistics, onError);
            backend.getInventory(onInventory, onError);
        }
        frameMicros.push_back(
            std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        std::this_thread::sleep_for(std::chrono::microseconds(1000));
    }
    while (transport.pending() > 0)
        transport.pump();

    const double total = std::accumulate(frameMicros.begin(), frameMicros.end(), 0.0);
    std::vector<double> sorted = frameMicros;
    std::sort(sorted.begin(), sorted.end());
    const int requests = 3 * seconds;
    std::printf("backend client, profile refresh of 3 requests per second at %d frames/s\n",
                framesPerSecond);
    std::printf("  frames %d, requests %d, answers %d, errors %d (kept %zu values)\n", frames,
                requests, answers, errors, kept);
    std::printf("  main-loop time per frame: mean %.2f us, p99 %.2f us, worst %.2f us\n",
                total / frames, sorted[frames * 99 / 100], sorted.back());
    std::printf("  main-loop time per request (send + deliver): %.2f us\n", total / requests);
    return errors == 0 && answers == requests ? 0 : 1;
}
