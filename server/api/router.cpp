/*
 * Finds the route for a method and path by comparing the path's segments with those of the stored
 * patterns, in the order the routes were added. Patterns are split once, when added; a request
 * path is split once per lookup. Splitting comes before decoding, so an escaped slash stays inside
 * its value: "a%2Fb" fills one placeholder with "a/b".
 */
#include "server/api/router.h"

namespace server {
namespace {

// One leading slash is dropped and empty segments are kept: "/v1/stats" gives two parts,
// "/v1/stats/" three, and "/" a single empty one. The parts are views into the path.
std::vector<std::string_view> segments(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = path.empty() || path[0] != '/' ? 0 : 1;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

bool is_placeholder(const std::string& segment) {
    return segment.size() >= 2 && segment.front() == '{' && segment.back() == '}';
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The values of the placeholders when the path fits the pattern.
bool fits(const std::vector<std::string>& wanted, const std::vector<std::string_view>& given,
          std::vector<std::string>& values) {
    if (wanted.size() != given.size()) return false;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        // Fixed segments are compared as sent, without decoding, and before any value is decoded.
        if (!is_placeholder(wanted[i]) && wanted[i] != given[i]) return false;
    }
    values.clear();
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        if (!is_placeholder(wanted[i])) continue;
        std::string value;
        // An empty or badly escaped value means that the route does not fit. The values may then
        // be half filled, so they count only after a true result.
        if (given[i].empty() || !percent_decode(given[i], value)) return false;
        values.push_back(std::move(value));
    }
    return true;
}

}  // namespace

bool percent_decode(std::string_view text, std::string& decoded) {
    decoded.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            decoded += text[i];
            continue;
        }
        // Two digits must follow: "%41" gives 4 * 16 + 1 = 65, the letter A, while "%4" is
        // refused.
        if (i + 2 >= text.size()) return false;
        int high = hex_value(text[i + 1]);
        int low = hex_value(text[i + 2]);
        if (high < 0 || low < 0) return false;
        decoded += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return true;
}

Route session_route(std::string method, std::string pattern, RouteHandler handler, Runs runs) {
    Route route = open_route(std::move(method), std::move(pattern), std::move(handler), runs);
    route.needs_session = true;
    return route;
}

Route open_route(std::string method, std::string pattern, RouteHandler handler, Runs runs) {
    Route route;
    route.method = std::move(method);
    route.pattern = std::move(pattern);
    route.handler = std::move(handler);
    route.runs = runs;
    return route;
}

void Router::add(Route route) {
    for (auto segment : segments(route.pattern))
        route.segments.emplace_back(segment);
    // Growing the list can move the routes, and match() hands out pointers into it, so add all
    // routes before the first lookup.
    routes_.push_back(std::move(route));
}

RouteMatch Router::match(std::string_view method, std::string_view path) const {
    RouteMatch result;
    const auto given = segments(path);
    std::vector<std::string> values;
    for (const auto& route : routes_) {
        if (!fits(route.segments, given, values)) continue;
        if (route.method == method) {
            result.route = &route;
            result.path_values = std::move(values);
            // Drops methods gathered from earlier routes with the same path, since they matter
            // only when no method fits.
            result.allowed_methods.clear();
            return result;
        }
        // The search goes on, so a DELETE on a path that has GET and PUT routes returns a null
        // route and both methods.
        result.allowed_methods.push_back(route.method);
    }
    return result;
}

}  // namespace server
