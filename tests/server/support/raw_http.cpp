/*
 * Speaks to the server through plain sockets, so a test decides exactly which bytes are sent and
 * when its sending half closes. The constructor binds and connects or throws, and the destructor
 * closes the descriptor.
 */
#include "support/raw_http.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace server::testing {

RawConnection::RawConnection(int port, const std::string& from) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in source{};
    source.sin_family = AF_INET;
    // The source port is left at 0, so the kernel picks one and several connections can share an
    // address.
    if (fd_ < 0 || ::inet_pton(AF_INET, from.c_str(), &source.sin_addr) != 1 ||
        ::bind(fd_, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0) {
        throw std::runtime_error("cannot bind a connection to " + from);
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd_ < 0 || ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        throw std::runtime_error("cannot connect to 127.0.0.1:" + std::to_string(port));
    }
}

RawConnection::~RawConnection() {
    if (fd_ >= 0) ::close(fd_);
}

void RawConnection::send(const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise
        // SIGPIPE would end the test process.
        auto n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;  // the server may close early; the answer tells why
        sent += static_cast<std::size_t>(n);
    }
}

void RawConnection::finish_sending() {
    ::shutdown(fd_, SHUT_WR);
}

std::string RawConnection::receive(std::chrono::milliseconds wait) {
    std::string answer;
    char buffer[8192];
    for (;;) {
        pollfd ready{fd_, POLLIN, 0};
        // The wait starts afresh for each chunk, so it limits the silence between bytes and not
        // the total time.
        if (::poll(&ready, 1, static_cast<int>(wait.count())) <= 0) break;
        auto n = ::recv(fd_, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        answer.append(buffer, static_cast<std::size_t>(n));
    }
    return answer;
}

bool RawConnection::closed_by_server(std::chrono::milliseconds wait) {
    pollfd ready{fd_, POLLIN, 0};
    if (::poll(&ready, 1, static_cast<int>(wait.count())) <= 0) return false;
    char byte;
    // Peeking leaves a waiting byte for receive(). Unread data gives 1 and so answers false, even
    // if the server has closed behind it.
    return ::recv(fd_, &byte, 1, MSG_PEEK) == 0;
}

int status_of(const std::string& answer) {
    // In "HTTP/1.1 404 Not Found" the prefix takes 9 characters and the code the next 3, hence the
    // minimum of 12.
    if (answer.rfind("HTTP/1.1 ", 0) != 0 || answer.size() < 12) return 0;
    return std::stoi(answer.substr(9, 3));
}

}  // namespace server::testing
