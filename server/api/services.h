#pragma once

#include <functional>
#include <string>

#include "server/core/accounts.h"
#include "server/core/facebook_identity.h"
#include "server/core/player_limits.h"
#include "server/core/server_functions.h"
#include "server/core/sessions.h"
#include "server/store/database.h"

namespace server {

// Everything the routes work with; owned by the Server.
struct Services {
    Database& db;
    Sessions& sessions;
    Accounts& accounts;
    ServerFunctions& functions;
    const FacebookIdentity& facebook;
    std::string title_id;
    PlayerLimits player_limits;
    // The operations metrics in the Prometheus text format.
    std::function<std::string()> metrics_text;
};

}  // namespace server
