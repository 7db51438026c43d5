/*
 * Splits a listen address into host and port, and throws on text that does not fit instead of
 * falling back to a default.
 */
#include "server/settings.h"

#include <charconv>
#include <stdexcept>

namespace server {

ListenAddress parse_listen_address(const std::string& text) {
    // The last colon, as an IPv6 host has its own: "[::1]:8080" gives host "::1" and port 8080.
    const auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) {
        throw std::invalid_argument("listen address \"" + text + "\" must look like HOST:PORT");
    }
    ListenAddress address;
    address.host = text.substr(0, colon);
    if (address.host.size() >= 2 && address.host.front() == '[' && address.host.back() == ']') {
        address.host = address.host.substr(1, address.host.size() - 2);
    }
    unsigned long port = 0;
    const char* first = text.data() + colon + 1;
    const char* last = text.data() + text.size();
    auto [end, error] = std::from_chars(first, last, port);
    // from_chars() stops at the first non-digit, so "80x" is caught by end != last.
    if (error != std::errc{} || end != last || port > 65535) {
        throw std::invalid_argument("listen address \"" + text + "\" has port \"" +
                                    std::string(first, last) + "\"; it must be 0 to 65535");
    }
    address.port = static_cast<std::uint16_t>(port);
    return address;
}

}  // namespace server
