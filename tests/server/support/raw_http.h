#pragma once

#include <chrono>
#include <string>

namespace server::testing {

// A bare TCP connection, for requests no HTTP library would send.
class RawConnection {
  public:
    // From `from`, an address of the loopback range, so that tests can be several clients.
    explicit RawConnection(int port, const std::string& from = "127.0.0.1");
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    void send(const std::string& bytes);
    // Tells the server nothing more will come (the reading half stays open).
    void finish_sending();
    // Everything the server sends until it closes or `wait` passes without more bytes.
    std::string receive(std::chrono::milliseconds wait = std::chrono::milliseconds(3000));
    // True when the server has closed the connection (read returns end of stream).
    bool closed_by_server(std::chrono::milliseconds wait);

  private:
    int fd_ = -1;
};

// The status code of the first response in `answer`, 0 when there is none.
int status_of(const std::string& answer);

}  // namespace server::testing
