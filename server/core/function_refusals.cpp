/*
 * Builds 409 errors for the caller to throw, with the problem both in the message and listed under
 * the request key.
 */
#include "server/core/function_refusals.h"

namespace server {

ServiceError price_mismatch(const std::string& key, const std::string& problem) {
    return ServiceError(409, "price_mismatch", key + " " + problem, {{key, {problem}}});
}

ServiceError level_out_of_reach(const std::string& key, const std::string& problem) {
    return ServiceError(409, "level_out_of_reach", key + " " + problem, {{key, {problem}}});
}

}  // namespace server
