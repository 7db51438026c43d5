/*
 * Speaks just enough HTTP/1.1 over a blocking socket to send requests and split the answers.
 * request() writes through send() and reads through read_answer(), which keeps surplus bytes in
 * buffer_ for the next call. receive() takes that buffer over and gathers raw bytes instead,
 * without looking for answer boundaries.
 */
#include "tests/support/loopback_http.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <stdexcept>

namespace support {

LoopbackConnection::LoopbackConnection(int port, const std::string& from) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd_ < 0)
        throw std::runtime_error("cannot open a socket to 127.0.0.1:" + std::to_string(port));
    // Without TCP_NODELAY, small writes could be held back until earlier ones are acknowledged,
    // which would distort measured latencies.
    int yes = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    if (!from.empty()) {
        // The source port stays 0, so the system picks a free one and only the address is fixed.
        sockaddr_in source{};
        source.sin_family = AF_INET;
        if (::inet_pton(AF_INET, from.c_str(), &source.sin_addr) != 1 ||
            ::bind(fd_, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0) {
            ::close(fd_);
            throw std::runtime_error("cannot bind a connection to " + from);
        }
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The destructor does not run when a constructor throws, so the failure path has to close the
    // descriptor itself.
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd_);
        throw std::runtime_error("cannot connect to 127.0.0.1:" + std::to_string(port));
    }
}

LoopbackConnection::~LoopbackConnection() {
    ::close(fd_);
}

Answer LoopbackConnection::request(const std::string& method, const std::string& path,
                                   const std::string& body, const std::string& token) {
    std::string raw = method + " " + path + " HTTP/1.1\r\nHost: loopback\r\n";
    if (!token.empty()) raw += "Authorization: Bearer " + token + "\r\n";
    raw += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    if (!send(raw)) return Answer{};
    return read_answer();
}

bool LoopbackConnection::send(const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // The kernel may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a write
        // to a closed connection into an error return instead of a SIGPIPE that would end the
        // process.
        auto n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;  // the server may close early; its answer tells why
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

Answer LoopbackConnection::read_answer() {
    char chunk[16384];
    std::size_t header_end;
    while ((header_end = buffer_.find("\r\n\r\n")) == std::string::npos) {
        auto n = ::recv(fd_, chunk, sizeof chunk, 0);
        if (n <= 0) return Answer{};
        buffer_.append(chunk, static_cast<std::size_t>(n));
    }
    Answer answer;
    answer.status = status_of(buffer_);
    std::size_t length = 0;
    auto at = buffer_.find("Content-Length: ");
    // The position check keeps a match inside the body from counting as a header. The name and its
    // space take 16 characters, and the match is case-sensitive; without a match the length stays
    // 0 and the body is empty.
    if (at != std::string::npos && at < header_end) length = std::stoul(buffer_.substr(at + 16));
    // With the blank line found at 60 and a length of 5, the answer spans 60 + 4 + 5 = 69 bytes;
    // anything after that stays in buffer_.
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

void LoopbackConnection::finish_sending() {
    ::shutdown(fd_, SHUT_WR);
}

std::string LoopbackConnection::receive(std::chrono::milliseconds wait) {
    std::string answer = std::move(buffer_);
    // A moved-from string has an unspecified value, so it is emptied explicitly.
    buffer_.clear();
    char chunk[8192];
    for (;;) {
        pollfd ready{fd_, POLLIN, 0};
        // The wait starts afresh for each chunk: it limits the silence between bytes, not the
        // total time.
        if (::poll(&ready, 1, static_cast<int>(wait.count())) <= 0) break;
        auto n = ::recv(fd_, chunk, sizeof chunk, 0);
        if (n <= 0) break;
        answer.append(chunk, static_cast<std::size_t>(n));
    }
    return answer;
}

bool LoopbackConnection::closed_by_server(std::chrono::milliseconds wait) {
    pollfd ready{fd_, POLLIN, 0};
    if (::poll(&ready, 1, static_cast<int>(wait.count())) <= 0) return false;
    char byte;
    // MSG_PEEK leaves the byte in place for a later read. Unread data makes this false even if the
    // server has closed behind it.
    return ::recv(fd_, &byte, 1, MSG_PEEK) == 0;
}

int status_of(const std::string& answer) {
    // The prefix takes 9 characters and the code 3, so "HTTP/1.1 404" is the shortest text that
    // yields a status.
    if (answer.rfind("HTTP/1.1 ", 0) != 0 || answer.size() < 12) return 0;
    return std::stoi(answer.substr(9, 3));
}

}  // namespace support
