/*
 * Speaks just enough HTTP/1.1 over one blocking loopback socket to send a request and read its
 * answer. The reader collects bytes in a buffer until the blank line and the Content-Length body
 * are there. Bytes beyond that answer stay buffered for the next read, so answers come out in the
 * order they arrive. A failed send or receive gives an answer with status 0 instead of an
 * exception.
 */
#include "blocking_http.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

namespace bench {

BlockingHttp::BlockingHttp(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // Without TCP_NODELAY a small write could wait for earlier data to be acknowledged, which
    // would show up as latency.
    int yes = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd_ < 0 || ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        throw std::runtime_error("cannot connect to 127.0.0.1:" + std::to_string(port));
    }
}

BlockingHttp::~BlockingHttp() {
    if (fd_ >= 0) ::close(fd_);
}

bool BlockingHttp::send_only(const std::string& raw) {
    std::size_t sent = 0;
    while (sent < raw.size()) {
        // send may take only part of the data, so the loop goes on from the first unsent byte.
        // MSG_NOSIGNAL makes a closed peer an error return instead of a SIGPIPE that ends the
        // process.
        auto n = ::send(fd_, raw.data() + sent, raw.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

Answer BlockingHttp::read_answer() {
    Answer answer;
    char chunk[16384];
    std::size_t header_end;
    while ((header_end = buffer_.find("\r\n\r\n")) == std::string::npos) {
        auto n = ::recv(fd_, chunk, sizeof chunk, 0);
        if (n <= 0) return answer;
        buffer_.append(chunk, static_cast<std::size_t>(n));
    }
    // In a status line such as "HTTP/1.1 200 OK" the code is characters 9 to 11.
    answer.status = std::stoi(buffer_.substr(9, 3));
    std::size_t length = 0;
    auto at = buffer_.find("Content-Length: ");
    if (at != std::string::npos && at < header_end) length = std::stoul(buffer_.substr(at + 16));
    // The 4 is the blank line's "\r\n\r\n": headers ending at 80 with a 20 byte body make 104.
    const std::size_t total = header_end + 4 + length;
    while (buffer_.size() < total) {
        auto n = ::recv(fd_, chunk, sizeof chunk, 0);
        if (n <= 0) return Answer{};
        buffer_.append(chunk, static_cast<std::size_t>(n));
    }
    answer.body = buffer_.substr(header_end + 4, length);
    buffer_.erase(0, total);
    return answer;
}

Answer BlockingHttp::request(const std::string& method, const std::string& path,
                             const std::string& body, const std::string& token) {
    std::string raw = method + " " + path + " HTTP/1.1\r\nHost: bench\r\n";
    if (!token.empty()) raw += "Authorization: Bearer " + token + "\r\n";
    raw += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    if (!send_only(raw)) return Answer{};
    return read_answer();
}

double percentile_ms(const std::vector<std::chrono::nanoseconds>& sorted, double percent) {
    if (sorted.empty()) return 0;
    auto index = static_cast<std::size_t>(percent / 100.0 * static_cast<double>(sorted.size() - 1));
    return static_cast<double>(sorted[index].count()) / 1e6;
}

std::string argument(int argc, char** argv, const std::string& name, const std::string& fallback) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (argv[i] == "--" + name) return argv[i + 1];
    }
    if (fallback.empty()) throw std::invalid_argument("missing --" + name);
    return fallback;
}

}  // namespace bench
