#include "server/store/migrations.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace server {
namespace {

std::int64_t version_of(const MigrationScript& script) {
    std::size_t digits = 0;
    while (digits < script.name.size() &&
           std::isdigit(static_cast<unsigned char>(script.name[digits]))) {
        ++digits;
    }
    if (digits == 0 || digits > 9) {
        throw std::invalid_argument("migration file \"" + script.dialect + "/" + script.name +
                                    "\" must start with its version number");
    }
    return std::stoll(script.name.substr(0, digits));
}

std::string dialect_folder(Dialect dialect) {
    return dialect == Dialect::sqlite ? "sqlite" : "postgresql";
}

}  // namespace

void run_migrations(Database& db) { run_migrations(db, migration_scripts()); }

void run_migrations(Database& db, const std::vector<MigrationScript>& scripts) {
    const std::string folder = dialect_folder(db.dialect());
    std::vector<std::pair<std::int64_t, const MigrationScript*>> wanted;
    for (const auto& script : scripts) {
        if (script.dialect == folder) wanted.emplace_back(version_of(script), &script);
    }
    std::sort(wanted.begin(), wanted.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 1; i < wanted.size(); ++i) {
        if (wanted[i].first == wanted[i - 1].first) {
            throw std::invalid_argument("two migrations have version " +
                                        std::to_string(wanted[i].first) + ": " +
                                        wanted[i - 1].second->name + " and " +
                                        wanted[i].second->name);
        }
    }

    auto tx = db.write();
    if (db.dialect() == Dialect::postgresql) {
        // Serialises concurrent starts on one schema; released when the transaction ends.
        tx->query("SELECT pg_advisory_xact_lock(hashtext(current_schema()))");
    }
    tx->execute_script(
        "CREATE TABLE IF NOT EXISTS schema_migrations ("
        " version BIGINT PRIMARY KEY, name TEXT NOT NULL, applied_at BIGINT NOT NULL)");
    std::set<std::int64_t> applied;
    for (const auto& row : tx->query("SELECT version FROM schema_migrations")) {
        applied.insert(row.integer(0));
    }
    const std::int64_t newest_known = wanted.empty() ? 0 : wanted.back().first;
    if (!applied.empty() && *applied.rbegin() > newest_known) {
        throw std::runtime_error("the database holds schema version " +
                                 std::to_string(*applied.rbegin()) +
                                 ", newer than this server knows (" +
                                 std::to_string(newest_known) + "); upgrade the server");
    }
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    for (const auto& [version, script] : wanted) {
        if (applied.count(version)) continue;
        tx->execute_script(script->text);
        tx->execute("INSERT INTO schema_migrations (version, name, applied_at) VALUES ($1, $2, $3)",
                    {version, script->name, static_cast<std::int64_t>(now)});
    }
    tx->commit();
}

}  // namespace server
