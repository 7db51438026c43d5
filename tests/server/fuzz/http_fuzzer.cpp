// Seeded mutation fuzzing of the HTTP layer and every route: requests made from the corpus are
// mutated and sent to a server in this process on a fresh SQLite database. Any answer of 500 or
// above, a server that stops answering, or a sanitizer report fails the run. The run is bounded by
// a count of requests and a time budget, whichever ends first, and repeats for a given seed.
//
//   http_fuzzer CORPUS_DIR [--seed N] [--requests N] [--seconds N]

#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "server/server.h"
#include "tests/support/loopback_http.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

struct Options {
    fs::path corpus;
    unsigned seed = 1;
    long requests = 6000;
    long seconds = 40;
};

Options parse_options(int argc, char** argv) {
    if (argc < 2) throw std::invalid_argument("usage: http_fuzzer CORPUS_DIR [--seed N] ...");
    Options options;
    options.corpus = argv[1];
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const long value = std::stol(argv[i + 1]);
        if (name == "--seed") {
            options.seed = static_cast<unsigned>(value);
        } else if (name == "--requests") {
            options.requests = value;
        } else if (name == "--seconds") {
            options.seconds = value;
        } else {
            throw std::invalid_argument("unknown option \"" + name + "\"");
        }
    }
    return options;
}

std::string read_file(const fs::path& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) throw std::runtime_error("cannot read " + path.string());
    std::string text;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        text.append(buffer, n);
    std::fclose(file);
    return text;
}

void replace_all(std::string& text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// A .req file holds "METHOD PATH" on its first line and the body after it; a .raw file holds the
// bytes to send, with \r\n line ends. {{token}} becomes a valid session token.
std::vector<std::string> load_corpus(const fs::path& folder, const std::string& token) {
    std::vector<std::string> seeds;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string text = read_file(entry.path());
        replace_all(text, "{{token}}", token);
        if (entry.path().extension() == ".raw") {
            replace_all(text, "\n", "\r\n");
            seeds.push_back(text);
        } else if (entry.path().extension() == ".req") {
            const auto line_end = text.find('\n');
            const std::string line = text.substr(0, line_end);
            std::string body = line_end == std::string::npos ? "" : text.substr(line_end + 1);
            while (!body.empty() && body.back() == '\n')
                body.pop_back();
            seeds.push_back(line + " HTTP/1.1\r\nHost: fuzz\r\nAuthorization: Bearer " + token +
                            "\r\nContent-Type: application/json\r\nContent-Length: " +
                            std::to_string(body.size()) + "\r\n\r\n" + body);
        }
    }
    if (seeds.empty()) throw std::runtime_error("no .req or .raw files in " + folder.string());
    return seeds;
}

// Byte strings that parsers and checks tend to trip over.
const std::vector<std::string> dictionary = {
    "\xff",
    "%FF",
    "%00",
    "\\u0000",
    "\xc3",
    "\xe2\x80\xae",
    "[",
    "{\"a\":",
    "]]]]",
    "\"",
    "\\",
    "\r\n",
    "\r\n\r\n",
    "0\r\n\r\n",
    "Transfer-Encoding: chunked\r\n",
    "1e400",
    "-1",
    "2147483648",
    "99999999999999999999",
    "null",
    "true",
    "Content-Length: 5\r\n",
    "Expect: 100-continue\r\n",
    "/../",
    "?start=",
    "&max=%FF",
    "\x00",
    "\xd0\x90",
    "\xef\xbc\xa1",
    "Bearer ",
    "HTTP/1.0",
};

std::string mutated(std::string input, const std::vector<std::string>& seeds,
                    std::mt19937& random) {
    auto pick = [&](std::size_t bound) {
        return std::uniform_int_distribution<std::size_t>(0, bound == 0 ? 0 : bound - 1)(random);
    };
    const std::size_t steps = 1 + pick(4);
    for (std::size_t step = 0; step < steps; ++step) {
        const std::size_t at = pick(input.size() + 1);
        switch (pick(7)) {
            case 0:
                if (!input.empty()) input[pick(input.size())] ^= static_cast<char>(1u << pick(8));
                break;
            case 1:
                input.insert(at, 1, static_cast<char>(pick(256)));
                break;
            case 2:
                input.erase(at, pick(16));
                break;
            case 3:
                input.insert(at, dictionary[pick(dictionary.size())]);
                break;
            case 4: {
                const std::size_t from = pick(input.size() + 1);
                input.insert(at, input.substr(from, pick(64)));
                break;
            }
            case 5: {
                const std::string& other = seeds[pick(seeds.size())];
                input = input.substr(0, at) + other.substr(pick(other.size() + 1));
                break;
            }
            default:
                input.insert(at, std::string(pick(3000), "[{x0 "[pick(5)]));
                break;
        }
    }
    return input;
}

// Statuses of every answer in what the server sent.
std::vector<int> statuses(const std::string& answers) {
    std::vector<int> found;
    for (auto at = answers.find("HTTP/1.1 "); at != std::string::npos;
         at = answers.find("HTTP/1.1 ", at + 1)) {
        if (at + 12 <= answers.size())
            found.push_back(std::atoi(answers.substr(at + 9, 3).c_str()));
    }
    return found;
}

bool healthy(int port) {
    support::LoopbackConnection connection(port);
    connection.send("GET /healthz HTTP/1.1\r\nHost: fuzz\r\nConnection: close\r\n\r\n");
    return support::status_of(connection.receive(std::chrono::milliseconds(2000))) == 200;
}

}  // namespace

int main(int argc, char** argv) try {
    const Options options = parse_options(argc, argv);
    const fs::path folder =
        fs::temp_directory_path() / ("prismfall-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(folder);

    // The identity service refuses every token, so Facebook sign-ins answer 401, not 5xx.
    httplib::Server identity;
    identity.Get("/debug_token", [](const httplib::Request&, httplib::Response& answer) {
        answer.set_content(R"({"data":{"is_valid":false}})", "application/json");
    });
    const int identity_port = identity.bind_to_any_port("127.0.0.1");
    std::thread identity_thread([&] { identity.listen_after_bind(); });

    server::Settings settings;
    settings.listen = "127.0.0.1:0";
    settings.database = "sqlite:" + (folder / "fuzz.sqlite3").string();
    settings.io_threads = 2;
    settings.worker_threads = 2;
    settings.database_threads = 4;
    settings.password_cost = {1, 8 * 1024};
    // Every mutation should reach the handlers, not a rate limit.
    settings.sign_in_limit = {0, 0};
    settings.player_limit = {0, 0};
    settings.anonymous_limit = {0, 0};
    settings.idle_timeout = std::chrono::milliseconds(1000);
    settings.request_timeout = std::chrono::milliseconds(1000);
    settings.facebook = {"http://127.0.0.1:" + std::to_string(identity_port), "42", "secret",
                         std::chrono::milliseconds(2000)};
    server::Server service(settings);
    const int port = service.start();

    std::string token;
    {
        httplib::Client client("127.0.0.1", port);
        auto signed_in =
            client.Post("/v1/auth/device", R"({"device_id":"fuzzer"})", "application/json");
        if (!signed_in || signed_in->status != 200) throw std::runtime_error("cannot sign in");
        const auto at = signed_in->body.find("\"session_token\":\"") + 17;
        token = signed_in->body.substr(at, signed_in->body.find('"', at) - at);
    }
    const std::vector<std::string> seeds = load_corpus(options.corpus, token);

    std::mt19937 random(options.seed);
    const auto deadline = Clock::now() + std::chrono::seconds(options.seconds);
    long sent = 0;
    long failures = 0;
    for (; sent < options.requests && Clock::now() < deadline; ++sent) {
        const std::string& seed = seeds[sent % static_cast<long>(seeds.size())];
        // One in eight goes unchanged, so that the routes are also reached with sound requests.
        const std::string request = sent % 8 == 0 ? seed : mutated(seed, seeds, random);
        std::string answers;
        {
            support::LoopbackConnection connection(port);
            connection.send(request);
            connection.finish_sending();
            answers = connection.receive(std::chrono::milliseconds(1500));
        }
        for (int status : statuses(answers)) {
            if (status < 500) continue;
            ++failures;
            std::cerr << "request " << sent << " (seed " << options.seed << ") got " << status
                      << ":\n"
                      << request.substr(0, 2000) << "\n--- answer:\n"
                      << answers.substr(0, 1000) << "\n";
        }
        if (sent % 500 == 499 && !healthy(port)) {
            std::cerr << "the server stopped answering after request " << sent << "\n";
            return 1;
        }
    }
    const bool alive = healthy(port);
    service.stop();
    identity.stop();
    identity_thread.join();
    fs::remove_all(folder);
    std::cout << "fuzzed " << sent << " requests with seed " << options.seed << ": " << failures
              << " answers of 500 or above, server " << (alive ? "alive" : "NOT answering") << "\n";
    return failures == 0 && alive ? 0 : 1;
} catch (const std::exception& error) {
    std::cerr << "http_fuzzer: " << error.what() << "\n";
    return 2;
}
