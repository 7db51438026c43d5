#pragma once

#include <string>

#include "server/core/service_error.h"

namespace server {

// Refusals of a server function whose request asks for more than the stored state allows. Each
// names the key at fault; the run changes nothing.

// 409 price_mismatch: a price or cost other than the one the backend computes.
ServiceError price_mismatch(const std::string& key, const std::string& problem);
// 409 level_out_of_reach: a level more than one past the stored one.
ServiceError level_out_of_reach(const std::string& key, const std::string& problem);

}  // namespace server
