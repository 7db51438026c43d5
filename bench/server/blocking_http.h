#pragma once

#include <chrono>
#include <string>

#include <nlohmann/json.hpp>

namespace bench {

struct Answer {
    int status = 0;
    std::string body;
    nlohmann::json json() const { return nlohmann::json::parse(body, nullptr, false); }
};

// One keep-alive HTTP/1.1 connection to 127.0.0.1, one request at a time. Small and without
// allocations beyond the strings, so that the load tools measure the server, not themselves.
class BlockingHttp {
  public:
    explicit BlockingHttp(int port);
    ~BlockingHttp();
    BlockingHttp(const BlockingHttp&) = delete;
    BlockingHttp& operator=(const BlockingHttp&) = delete;

    Answer request(const std::string& method, const std::string& path, const std::string& body = "",
                   const std::string& token = "");
    // Sends a request and reads nothing (for connections that are to stay idle afterwards).
    bool send_only(const std::string& raw);
    Answer read_answer();

  private:
    int fd_ = -1;
    std::string buffer_;
};

// Percentile (0-100) of sorted durations, in milliseconds.
double percentile_ms(const std::vector<std::chrono::nanoseconds>& sorted, double percent);

// --name value pairs from the command line; throws std::invalid_argument for a missing one.
std::string argument(int argc, char** argv, const std::string& name,
                     const std::string& fallback = "");

}  // namespace bench
