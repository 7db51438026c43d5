/*
 * Checks a server function's request parameters once and keeps the accepted values in a map by
 * key. The constructor takes the specs in order and reads each key through the helpers of
 * json_fields, which refuse a missing key or a wrong type; some kinds then add a check of their
 * own. text and number answer from the map later and treat an undeclared key as a mistake in the
 * server's code, not as a refusal of the request.
 */
#include "server/core/function_params.h"

#include <algorithm>
#include <stdexcept>

#include "server/core/item_data_string.h"
#include "server/core/json_fields.h"
#include "server/core/service_error.h"

namespace server {
namespace {

// Puts the separator before each code but the first, so {"AB", "CD"} gives "AB, CD" and an empty
// list gives an empty text.
std::string joined(const std::vector<std::string>& codes) {
    std::string text;
    for (const auto& code : codes)
        text += (text.empty() ? "" : ", ") + code;
    return text;
}

}  // namespace

FunctionParams::FunctionParams(const nlohmann::json& params, const std::vector<ParamSpec>& specs,
                               const std::vector<std::string>& currencies,
                               std::size_t max_text_bytes) {
    for (const auto& spec : specs) {
        switch (spec.kind) {
            case ParamKind::text: {
                std::string text = text_field(params, spec.key);
                // Counts bytes, not characters: a letter that takes two bytes in UTF-8 uses up two
                // of the limit.
                if (text.size() > max_text_bytes) {
                    throw invalid_field(spec.key, "must not be longer than the limit of " +
                                                      std::to_string(max_text_bytes) + " bytes");
                }
                values_[spec.key] = std::move(text);
                break;
            }
            case ParamKind::int32:
                values_[spec.key] = int32_field(params, spec.key);
                break;
            case ParamKind::amount:
                values_[spec.key] = amount_field(params, spec.key);
                break;
            case ParamKind::currency: {
                std::string code = text_field(params, spec.key);
                if (std::find(currencies.begin(), currencies.end(), code) == currencies.end()) {
                    throw invalid_field(spec.key, "must be one of the currency codes " +
                                                      joined(currencies) + ", not \"" + code +
                                                      "\"");
                }
                values_[spec.key] = code;
                break;
            }
            case ParamKind::item_data: {
                std::string data = text_field(params, spec.key);
                try {
                    read_item_data(data);
                } catch (const std::invalid_argument& error) {
                    throw invalid_field(spec.key,
                                        std::string("is not an item data string: ") + error.what());
                }
                // A shorter text has thrown above, but read_item_data ignores what follows the
                // twelfth character, so 13 digits would pass without this check.
                if (data.size() != 12) {
                    throw invalid_field(spec.key,
                                        "must be exactly 12 digits, not \"" + data + "\"");
                }
                values_[spec.key] = data;
                break;
            }
        }
    }
}

// Also throws for a key declared with a number kind, since the variant then holds an int32. The
// reference points into this object's map and must not outlive it.
const std::string& FunctionParams::text(const std::string& key) const {
    auto found = values_.find(key);
    if (found == values_.end() || !std::holds_alternative<std::string>(found->second)) {
        throw std::logic_error("server function asked for text parameter \"" + key +
                               "\" it did not declare");
    }
    return std::get<std::string>(found->second);
}

// Serves both int32 and amount, which are stored alike; the sign of an amount was checked at
// construction.
std::int32_t FunctionParams::number(const std::string& key) const {
    auto found = values_.find(key);
    if (found == values_.end() || !std::holds_alternative<std::int32_t>(found->second)) {
        throw std::logic_error("server function asked for number parameter \"" + key +
                               "\" it did not declare");
    }
    return std::get<std::int32_t>(found->second);
}

}  // namespace server
