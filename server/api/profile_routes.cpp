#include <nlohmann/json.hpp>

#include "server/api/routes.h"
#include "server/core/inventory.h"
#include "server/core/json_fields.h"
#include "server/core/service_error.h"
#include "server/core/statistics.h"
#include "server/core/user_data.h"

namespace server {
namespace {

HttpResponse inventory_answer(const Inventory& inventory) {
    nlohmann::json items = nlohmann::json::array();
    for (const auto& item : inventory.items) {
        items.push_back({{"instance_id", item.instance_id},
                         {"custom_data",
                          {{"itemName", item.name},
                           {"itemLevel", std::to_string(item.level)},
                           {"itemData", item.data},
                           {"isEquipped", std::to_string(item.equipped)}}}});
    }
    nlohmann::json currencies = nlohmann::json::object();
    for (const auto& [code, amount] : inventory.currencies)
        currencies[code] = amount;
    return json_response(nlohmann::json{{"items", items}, {"currencies", currencies}}.dump());
}

std::vector<UserDataChange> user_data_changes(const nlohmann::json& body) {
    const auto& data = required_field(body, "data");
    if (!data.is_object()) throw invalid_field("data", "must be an object of key -> text");
    std::vector<UserDataChange> changes;
    for (const auto& [key, value] : data.items()) {
        if (key == "skins") {
            const std::string problem = "is written only by the server function UnlockSkin";
            throw ServiceError(403, "user_data_reserved", "skins " + problem,
                               {{"data.skins", {problem}}});
        }
        if (value.is_string()) {
            changes.emplace_back(key, value.get<std::string>());
        } else if (value.is_null()) {
            changes.emplace_back(key, std::nullopt);
        } else {
            throw invalid_field("data." + key, "must be a text, or null to remove the key");
        }
    }
    return changes;
}

}  // namespace

void add_profile_routes(Router& router, Services& services) {
    router.add(session_route("GET", "/v1/stats", [&services](const RequestContext& context) {
        auto statistics = with_read(
            services.db, [&](Transaction& tx) { return statistics_of(tx, context.player_id); });
        nlohmann::json values = nlohmann::json::object();
        for (const auto& [name, value] : statistics)
            values[name] = value;
        return json_response(nlohmann::json{{"statistics", values}}.dump());
    }));

    router.add(session_route(
        "PUT", "/v1/stats/{name}",
        [&services](const RequestContext& context) {
            const std::string& name = context.path_values.at(0);
            auto body = parse_json_object(context.request.body);
            const std::int32_t value = int32_field(body, "value");
            write_statistic(services.db, context.player_id, name, value);
            return json_response(nlohmann::json{{"name", name}, {"value", value}}.dump());
        },
        Runs::on_database_threads));

    router.add(session_route("GET", "/v1/user-data", [&services](const RequestContext& context) {
        UserData data = read_user_data(services.db, context.player_id);
        nlohmann::json entries = nlohmann::json::object();
        for (const auto& [key, value] : data.entries)
            entries[key] = value;
        return json_response(
            nlohmann::json{{"data", entries}, {"data_version", data.data_version}}.dump());
    }));

    router.add(session_route(
        "PUT", "/v1/user-data",
        [&services](const RequestContext& context) {
            auto body = parse_json_object(context.request.body);
            const std::int64_t version = write_user_data(
                services.db, context.player_id, user_data_changes(body), services.player_limits);
            return json_response(nlohmann::json{{"data_version", version}}.dump());
        },
        Runs::on_database_threads));

    router.add(session_route("GET", "/v1/inventory", [&services](const RequestContext& context) {
        return inventory_answer(
            read_inventory(services.db, context.player_id, services.functions.currencies()));
    }));
}

}  // namespace server
