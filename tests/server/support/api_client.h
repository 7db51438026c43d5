#pragma once

#include <httplib.h>

#include <nlohmann/json.hpp>
#include <string>

namespace server::testing {

struct ApiResult {
    int status = 0;  // 0 when no answer came
    nlohmann::json body;
    httplib::Headers headers;
    std::string header(const std::string& name) const;
    // The error code of an error answer, "" otherwise.
    std::string code() const;
};

// A keep-alive HTTP client speaking the API's JSON; one per thread.
class ApiClient {
  public:
    // From `from`, an address of the loopback range, when given: tests can be several clients.
    explicit ApiClient(int port, const std::string& from = "");

    ApiResult get(const std::string& path, const std::string& token = "");
    ApiResult post(const std::string& path, const nlohmann::json& body,
                   const std::string& token = "", const httplib::Headers& extra = {});
    ApiResult put(const std::string& path, const nlohmann::json& body,
                  const std::string& token = "");
    // Any method with a raw body, for requests the JSON helpers cannot make.
    ApiResult send(const std::string& method, const std::string& path, const std::string& body,
                   const std::string& token = "", const httplib::Headers& extra = {});

    // Runs a server function with log_event set; answers the whole result.
    ApiResult call(const std::string& token, const std::string& function,
                   const nlohmann::json& params, const httplib::Headers& extra = {});

  private:
    httplib::Client client_;
};

}  // namespace server::testing
