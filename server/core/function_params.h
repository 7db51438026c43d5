#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace server {

// What a server function expects under one key of its parameter object.
enum class ParamKind {
    text,       // any JSON string
    int32,      // a whole JSON number inside int32
    amount,     // as int32, and not negative
    currency,   // a JSON string naming a currency of the catalogue
    item_data,  // a JSON string that is a complete 12-character item data string
};

struct ParamSpec {
    std::string key;
    ParamKind kind;
};

// A parameter object checked against a function's keys. Construction throws a 400
// ServiceError naming the first key that is missing or wrong; keys not asked for are ignored.
// Texts longer than `max_text_bytes` are wrong.
class FunctionParams {
  public:
    FunctionParams(const nlohmann::json& params, const std::vector<ParamSpec>& specs,
                   const std::vector<std::string>& currencies, std::size_t max_text_bytes);

    const std::string& text(const std::string& key) const;
    std::int32_t number(const std::string& key) const;

  private:
    std::map<std::string, std::variant<std::string, std::int32_t>, std::less<>> values_;
};

}  // namespace server
