#pragma once

#include <string>
#include <vector>

namespace server {

// One versioned schema script; the version is the number its file name starts with.
struct MigrationScript {
    std::string dialect;  // "sqlite" or "postgresql": the folder it came from
    std::string name;     // file name, e.g. "0001_initial.sql"
    std::string text;
};

// Every script of server/migrations, ordered by dialect and file name.
const std::vector<MigrationScript>& migration_scripts();

}  // namespace server
