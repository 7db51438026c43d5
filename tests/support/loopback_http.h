#pragma once

#include <chrono>
#include <string>

#include <nlohmann/json.hpp>

namespace support {

// One HTTP answer read off a connection; status 0 when none came.
struct Answer {
    int status = 0;
    std::string body;
    nlohmann::json json() const { return nlohmann::json::parse(body, nullptr, false); }
};

// A bare TCP connection to a server on 127.0.0.1: keep-alive requests one at a time for the load
// tools, and raw bytes no HTTP library would send for the tests. Small and without allocations
// beyond the strings, so that load tools measure the server, not themselves.
class LoopbackConnection {
  public:
    // From `from`, an address of the loopback range, so that tests can be several clients;
    // empty: whatever address the system picks. Throws when it cannot connect.
    explicit LoopbackConnection(int port, const std::string& from = "");
    ~LoopbackConnection();
    LoopbackConnection(const LoopbackConnection&) = delete;
    LoopbackConnection& operator=(const LoopbackConnection&) = delete;

    // Sends one request (with a bearer `token` unless empty) and reads its answer.
    Answer request(const std::string& method, const std::string& path, const std::string& body = "",
                   const std::string& token = "");
    // Sends `bytes` as they are; false when the server closed before taking them all.
    bool send(const std::string& bytes);
    // Reads one answer framed by its Content-Length; an empty Answer when the connection ends
    // first.
    Answer read_answer();
    // Tells the server nothing more will come (the reading half stays open).
    void finish_sending();
    // Everything the server sends until it closes or `wait` passes without more bytes.
    std::string receive(std::chrono::milliseconds wait = std::chrono::milliseconds(3000));
    // True when the server has closed the connection (read returns end of stream).
    bool closed_by_server(std::chrono::milliseconds wait);

  private:
    int fd_ = -1;
    // Bytes read past the last answer.
    std::string buffer_;
};

// The status code of the first response in `answer`, 0 when there is none.
int status_of(const std::string& answer);

}  // namespace support
