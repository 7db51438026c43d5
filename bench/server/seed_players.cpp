// Creates the players the workloads use: N device accounts (their session tokens and device ids)
// and M email accounts (their email and password), written one per line into the output folder.
#include <fstream>
#include <iostream>
#include <mutex>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench_support.h"
#include "tests/support/loopback_http.h"

// Seeds a server over loopback HTTP in two stages. Sixteen threads, each with its own connection,
// sign in the device players and give them some data; once all are joined, the main thread writes
// their tokens and ids. It then registers the email players one after another on a single
// connection, writing each one out as it is accepted.
int main(int argc, char** argv) try {
    const int port = std::stoi(bench::argument(argc, argv, "port"));
    const int players = std::stoi(bench::argument(argc, argv, "players", "1000"));
    const int emails = std::stoi(bench::argument(argc, argv, "emails", "0"));
    const std::string out = bench::argument(argc, argv, "out");
    const std::string run = bench::argument(argc, argv, "run", "seed");

    // Both vectors get their full size before any thread starts, so the workers only assign to
    // existing elements and nothing is reallocated under them.
    std::vector<std::string> tokens(static_cast<std::size_t>(players));
    std::vector<std::string> devices(static_cast<std::size_t>(players));
    std::vector<std::thread> threads;
    constexpr int workers = 16;
    for (int w = 0; w < workers; ++w) {
        // w is captured by value because the loop goes on changing it; the rest is shared by
        // reference and outlives the threads, which are joined below.
        threads.emplace_back([&, w] {
            support::LoopbackConnection http(port);
            // Strides keep the workers apart: worker 3 takes players 3, 19, 35 and so on. No index
            // is visited by two threads, so the writes to the vectors need no lock.
            for (int i = w; i < players; i += workers) {
                const std::string device = run + "-device-" + std::to_string(i);
                auto answer = http.request("POST", "/v1/auth/device",
                                           nlohmann::json{{"device_id", device}}.dump());
                if (answer.status != 200)
                    throw std::runtime_error("device sign-in: " + answer.body);
                tokens[static_cast<std::size_t>(i)] = answer.json()["session_token"];
                devices[static_cast<std::size_t>(i)] = device;
                // Something to read back: a balance, a statistic and an item.
                const std::string token = tokens[static_cast<std::size_t>(i)];
                http.request("POST", "/v1/functions/AddMoney",
                             R"({"params":{"amount":65},"log_event":true})", token);
                // The statistic equals the player's index, so different players hold different
                // values.
                http.request("PUT", "/v1/stats/HightScore",
                             R"({"value":)" + std::to_string(i) + "}", token);
                http.request(
                    "POST", "/v1/functions/grantItem",
                    R"({"params":{"itemName":"Stable Longetivity Protocol","itemLevel":1,"itemData":"007200010101","isEquipped":-1},"log_event":true})",
                    token);
            }
        });
    }
    // The vectors may be read only after every worker has finished.
    for (auto& thread : threads)
        thread.join();
    // Written in index order whatever order the threads finished in, so line n of both files
    // belongs to the same player.
    std::ofstream token_file(out + "/tokens.txt"), device_file(out + "/devices.txt");
    for (int i = 0; i < players; ++i) {
        token_file << tokens[static_cast<std::size_t>(i)] << "\n";
        device_file << devices[static_cast<std::size_t>(i)] << "\n";
    }
    std::ofstream email_file(out + "/emails.txt");
    support::LoopbackConnection http(port);
    for (int i = 0; i < emails; ++i) {
        const std::string email = run + "-player" + std::to_string(i) + "@bench.example";
        const std::string password = "bench password " + std::to_string(i);
        auto answer = http.request("POST", "/v1/auth/register",
                                   nlohmann::json{{"email", email},
                                                  {"password", password},
                                                  {"username", run + "u" + std::to_string(i)}}
                                       .dump());
        if (answer.status != 200) throw std::runtime_error("register: " + answer.body);
        email_file << email << "\t" << password << "\n";
    }
    std::cout << "seeded " << players << " device players and " << emails << " email players\n";
    return 0;
} catch (const std::exception& error) {
    std::cerr << "seed_players: " << error.what() << "\n";
    return 1;
}
