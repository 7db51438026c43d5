/*
 * Serves the signed-in player's statistics, user data and inventory. Handlers parse the request,
 * call the store functions with the player id from the context, and write the result as JSON. The
 * statistics and inventory reads come in two forms, a blocking handler and a pipelined one, and
 * both end in the same answer function so that the client sees the same body either way. Writes
 * run on the database threads.
 */
#include <algorithm>

#include <nlohmann/json.hpp>

#include "server/api/routes.h"
#include "server/core/inventory.h"
#include "server/core/json_fields.h"
#include "server/core/json_writer.h"
#include "server/core/service_error.h"
#include "server/core/statistics.h"
#include "server/core/user_data.h"
#include "server/store/read_pipeline.h"

namespace server {
namespace {

// Pointers to the entries sorted by name, as an object dumped from a std::map lists them.
template <typename Entry>
std::vector<const Entry*> sorted_by_name(const std::vector<Entry>& entries) {
    // The pointers lead into the caller's vector, which must outlive them and stay unchanged.
    // Entries with equal names end up side by side, in no fixed order.
    std::vector<const Entry*> sorted;
    sorted.reserve(entries.size());
    for (const auto& entry : entries)
        sorted.push_back(&entry);
    std::sort(sorted.begin(), sorted.end(),
              [](const Entry* a, const Entry* b) { return a->first < b->first; });
    return sorted;
}

HttpResponse inventory_answer(const Inventory& inventory) {
    JsonWriter json;
    json.begin_object().key("currencies").begin_object();
    const std::string* previous = nullptr;
    for (const auto* currency : sorted_by_name(inventory.currencies)) {
        // Sorting has made repeated codes neighbours, so comparing with the last one written is
        // enough: A, A, B gives two members. The remembered pointer leads into the inventory
        // itself, not into the sorted list.
        if (previous && *previous == currency->first) continue;  // one member per code
        previous = &currency->first;
        json.key(currency->first).value(currency->second);
    }
    json.end_object().key("items").begin_array();
    for (const auto& item : inventory.items) {
        json.begin_object().key("custom_data").begin_object();
        // The equipped mark and the level are passed on as text, not as numbers.
        json.key("isEquipped").value(std::to_string(item.equipped));
        json.key("itemData").value(item.data);
        json.key("itemLevel").value(std::to_string(item.level));
        json.key("itemName").value(item.name);
        json.end_object().key("instance_id").value(item.instance_id).end_object();
    }
    json.end_array().end_object();
    return json_response(json.take());
}

HttpResponse statistics_answer(const std::vector<std::pair<std::string, std::int32_t>>& values) {
    JsonWriter json;
    json.begin_object().key("statistics").begin_object();
    for (const auto* statistic : sorted_by_name(values))
        json.key(statistic->first).value(statistic->second);
    json.end_object().end_object();
    return json_response(json.take());
}

// A route's pipelined form: sends the read `statement` for the signed-in player and answers
// with what `answer` makes of its rows.
QueuedRouteHandler pipelined_read(std::string_view statement,
                                  std::function<HttpResponse(const Rows&)> answer) {
    // The statement is kept as a view, so its text must live as long as the route. The answer
    // function is copied for each request, since the handler can be called again before an earlier
    // read is done.
    return [statement, answer = std::move(answer)](const RequestContext& context,
                                                   ResponseReady ready) {
        // The pipeline pointer is used unchecked: this form may be called only with a context that
        // carries one. The callback captures nothing of the context, which is passed by reference
        // and may be gone when the rows arrive.
        context.reads->read(
            statement, {context.player_id},
            [answer, ready = std::move(ready)](Rows rows, std::exception_ptr failure) {
                // A failure is carried along and rethrown when the answer is built, on the thread
                // that answers the client, so it surfaces there just as an exception from a plain
                // handler would.
                ready([answer, rows = std::move(rows), failure] {
                    if (failure) std::rethrow_exception(failure);
                    return answer(rows);
                });
            });
    };
}

// Turns the body's "data" object into a list of changes: {"a": "x", "b": null} sets a and removes
// b. One bad entry throws and discards the whole list, so nothing of it is written.
std::vector<UserDataChange> user_data_changes(const nlohmann::json& body) {
    const auto& data = required_field(body, "data");
    if (!data.is_object()) throw invalid_field("data", "must be an object of key -> text");
    std::vector<UserDataChange> changes;
    for (const auto& [key, value] : data.items()) {
        // The key is refused whatever its value, so a null cannot remove it either.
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

// The handlers keep a reference to the services, which must therefore outlive the router.
void add_profile_routes(Router& router, Services& services) {
    Route statistics =
        session_route("GET", "/v1/stats", [&services](const RequestContext& context) {
            return statistics_answer(statistics_of(services.db, context.player_id));
        });
    statistics.pipelined = pipelined_read(statistics_statement, [](const Rows& rows) {
        return statistics_answer(statistics_from(rows));
    });
    router.add(std::move(statistics));

    router.add(session_route(
        "PUT", "/v1/stats/{name}",
        [&services](const RequestContext& context) {
            // The one placeholder of the pattern, already percent-decoded by the router.
            const std::string& name = context.path_values.at(0);
            auto body = parse_json_object(context.request.body);
            const std::int32_t value = int32_field(body, "value");
            write_statistic(services.db, context.player_id, name, value);
            return json_response(nlohmann::json{{"name", name}, {"value", value}}.dump());
        },
        Runs::on_database_threads));

    router.add(session_route("GET", "/v1/user-data", [&services](const RequestContext& context) {
        UserData data = read_user_data(services.db, context.player_id);
        // Starting from an object makes a player without entries get {} here; a default json value
        // would be written as null.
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
            // The changes are an argument, so they are checked in full before the write is called.
            const std::int64_t version = write_user_data(
                services.db, context.player_id, user_data_changes(body), services.player_limits);
            return json_response(nlohmann::json{{"data_version", version}}.dump());
        },
        Runs::on_database_threads));

    Route inventory =
        session_route("GET", "/v1/inventory", [&services](const RequestContext& context) {
            return inventory_answer(
                read_inventory(services.db, context.player_id, services.functions.currencies()));
        });
    // The currencies are asked for when the rows are turned into an answer, not once at
    // registration, as in the blocking form above.
    inventory.pipelined = pipelined_read(inventory_statement, [&services](const Rows& rows) {
        return inventory_answer(inventory_from(rows, services.functions.currencies()));
    });
    router.add(std::move(inventory));
}

}  // namespace server
