// Opens N keep-alive connections, sends one request on each, then holds them idle for S seconds.
#include <unistd.h>

#include <iostream>
#include <memory>
#include <thread>
#include <vector>

#include "bench_support.h"
#include "tests/support/loopback_http.h"

// Opens the requested number of connections one at a time and requires a 200 from /healthz on each
// before the next. The vector owns every connection, so all stay open through the sleep and close
// when main unwinds, on success or on an exception.
int main(int argc, char** argv) try {
    const int port = std::stoi(bench::argument(argc, argv, "port"));
    const int count = std::stoi(bench::argument(argc, argv, "connections", "10000"));
    const int seconds = std::stoi(bench::argument(argc, argv, "seconds", "20"));
    std::vector<std::unique_ptr<support::LoopbackConnection>> connections;
    connections.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        connections.push_back(std::make_unique<support::LoopbackConnection>(port));
        if (connections.back()->request("GET", "/healthz").status != 200) {
            throw std::runtime_error("connection " + std::to_string(i) + " was not served");
        }
    }
    // std::endl flushes, so the line is visible before the long sleep begins.
    std::cout << "holding " << count << " idle connections" << std::endl;
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    return 0;
} catch (const std::exception& error) {
    std::cerr << "idle_connections: " << error.what() << "\n";
    return 1;
}
