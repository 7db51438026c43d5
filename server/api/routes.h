#pragma once

#include "server/api/router.h"
#include "server/api/services.h"

namespace server {

// Each adds the routes of one area of the API (see docs/api.md).
void add_auth_routes(Router& router, Services& services);
void add_account_routes(Router& router, Services& services);
void add_profile_routes(Router& router, Services& services);
void add_function_routes(Router& router, Services& services);
void add_social_routes(Router& router, Services& services);
void add_operations_routes(Router& router, Services& services);

}  // namespace server
