/*
 * Wraps an httplib client so that tests can talk JSON to a server on the loopback address. The
 * get, post, put and call helpers all end in send(), which adds the bearer token, picks the
 * httplib call for the method and turns the outcome into an ApiResult. Transport failures and
 * bodies that are not JSON come back as values instead of exceptions.
 */
#include "support/api_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <stdexcept>

namespace server::testing {

std::string ApiResult::header(const std::string& name) const {
    auto found = headers.find(name);
    return found == headers.end() ? std::string() : found->second;
}

std::string ApiResult::code() const {
    // A body that is null, failed to parse or is not an object ends here, so callers may ask for
    // the code of any such answer.
    if (!body.is_object() || !body.contains("error")) return "";
    return body["error"].value("code", "");
}

ApiClient::ApiClient(int port, const std::string& from) : client_("127.0.0.1", port) {
    if (!from.empty()) {
        // httplib runs this later, whenever it opens a socket and before it connects, so `from` is
        // captured by copy. The source port stays 0, which lets the kernel choose a free one.
        client_.set_socket_options([from](socket_t socket) {
            sockaddr_in source{};
            source.sin_family = AF_INET;
            if (::inet_pton(AF_INET, from.c_str(), &source.sin_addr) != 1 ||
                ::bind(socket, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0) {
                throw std::runtime_error("cannot bind a client to " + from);
            }
        });
    }
    client_.set_keep_alive(true);
    client_.set_tcp_nodelay(true);
    client_.set_read_timeout(30, 0);
}

ApiResult ApiClient::send(const std::string& method, const std::string& path,
                          const std::string& body, const std::string& token,
                          const httplib::Headers& extra) {
    httplib::Headers headers = extra;
    if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
    // Called on the spot, so that the branches can initialise one result whose type is deduced
    // from them.
    auto result = [&] {
        if (method == "GET") return client_.Get(path.c_str(), headers);
        if (method == "POST") return client_.Post(path.c_str(), headers, body, "application/json");
        if (method == "PUT") return client_.Put(path.c_str(), headers, body, "application/json");
        if (method == "DELETE") {
            return client_.Delete(path.c_str(), headers, body, "application/json");
        }
        throw std::invalid_argument("ApiClient cannot send " + method);
    }();
    ApiResult answer;
    // Without a response the default answer is returned, with status 0 and a null body.
    if (!result) return answer;
    answer.status = result->status;
    answer.headers = result->headers;
    // With exceptions turned off, invalid JSON yields a discarded value, for which is_object() is
    // false.
    answer.body = nlohmann::json::parse(result->body, nullptr, false);
    return answer;
}

ApiResult ApiClient::get(const std::string& path, const std::string& token) {
    return send("GET", path, "", token);
}

ApiResult ApiClient::post(const std::string& path, const nlohmann::json& body,
                          const std::string& token, const httplib::Headers& extra) {
    return send("POST", path, body.dump(), token, extra);
}

ApiResult ApiClient::put(const std::string& path, const nlohmann::json& body,
                         const std::string& token) {
    return send("PUT", path, body.dump(), token);
}

ApiResult ApiClient::call(const std::string& token, const std::string& function,
                          const nlohmann::json& params, const httplib::Headers& extra) {
    return post("/v1/functions/" + function, {{"params", params}, {"log_event", true}}, token,
                extra);
}

}  // namespace server::testing
