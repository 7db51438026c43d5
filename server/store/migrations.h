#pragma once

#include "server/store/database.h"
#include "server/store/migration_scripts.h"

namespace server {

// Applies, in order and each once, the scripts the database has not yet applied. Several processes
// may start at once: only one applies a given version. Refuses a database that holds a version this
// server does not know (it is newer than us).
void run_migrations(Database& db);

// Same, with an explicit list of scripts (for tests of the runner itself).
void run_migrations(Database& db, const std::vector<MigrationScript>& scripts);

}  // namespace server
