/*
 * Holds the one process-wide service table, built on the first call.
 */
#include "game/online/online_services.h"

namespace game {

OnlineServices& onlineServices() {
    static OnlineServices services;
    return services;
}

}  // namespace game
