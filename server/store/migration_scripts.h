#pragma once

#include <string>
#include <vector>

namespace server {

// One versioned schema script; the version is the number its file name starts with. Scripts
// are written for both stores; the one word that differs, the self-numbering integer key, is
// written as auto_id in double braces.
struct MigrationScript {
    std::string name;  // file name, e.g. "0001_initial.sql"
    std::string text;
};

// Every script of server/migrations, ordered by file name.
const std::vector<MigrationScript>& migration_scripts();

}  // namespace server
