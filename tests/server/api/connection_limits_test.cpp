/*
 * Fills a server's connection places from several loopback addresses and checks which limit turns
 * the next connection away, the one per address or the one for the whole server. Served
 * connections are kept in a vector, because a place stays taken only while its object lives. The
 * counts build on each other, so the steps can't be reordered.
 */
#include <gtest/gtest.h>

#include <thread>

#include "support/test_server.h"
#include "tests/support/loopback_http.h"

namespace server::testing {
namespace {

using namespace std::chrono_literals;

const std::string health = "GET /healthz HTTP/1.1\r\nHost: t\r\n\r\n";

// A kept-alive connection from `from` that has been answered once, so the server holds it.
std::unique_ptr<support::LoopbackConnection> served_connection(int port, const std::string& from) {
    auto connection = std::make_unique<support::LoopbackConnection>(port, from);
    connection->send(health);
    const std::string answer = connection->receive(300ms);
    EXPECT_EQ(support::status_of(answer), 200) << from << ": " << answer;
    return connection;
}

// Sends nothing: the 503 read here is the server's reaction to the connection itself, not to a
// request.
std::string turned_away(int port, const std::string& from) {
    support::LoopbackConnection connection(port, from);
    return connection.receive(1000ms);
}

TEST(ConnectionLimitsTest, NoAddressTakesEveryConnectionAndTheServerKeepsItsOwnCap) {
    TestServer server(sqlite_store, [](Settings& settings) {
        settings.max_connections = 5;
        settings.max_connections_per_address = 3;
    });
    std::vector<std::unique_ptr<support::LoopbackConnection>> held;
    for (int i = 0; i < 3; ++i)
        held.push_back(served_connection(server.port(), "127.0.0.2"));
    const std::string per_address = turned_away(server.port(), "127.0.0.2");
    EXPECT_EQ(support::status_of(per_address), 503) << per_address;
    EXPECT_NE(per_address.find("\"code\":\"too_many_connections\""), std::string::npos);
    EXPECT_NE(per_address.find("This address has 3 connections open"), std::string::npos)
        << per_address;

    // Other addresses are served up to the server's own cap.
    held.push_back(served_connection(server.port(), "127.0.0.3"));
    held.push_back(served_connection(server.port(), "127.0.0.4"));
    const std::string total = turned_away(server.port(), "127.0.0.5");
    EXPECT_EQ(support::status_of(total), 503) << total;
    EXPECT_NE(total.find("The server has 5 connections open"), std::string::npos) << total;

    // A closed connection frees its place.
    held.erase(held.begin());
    bool admitted = false;
    // The server may notice the close a little later, so this tries up to 50 times. Each attempt's
    // connection is destroyed at the end of its round and can't use up the freed place.
    for (int attempt = 0; attempt < 50 && !admitted; ++attempt) {
        support::LoopbackConnection connection(server.port(), "127.0.0.5");
        connection.send(health);
        admitted = support::status_of(connection.receive(300ms)) == 200;
        if (!admitted) std::this_thread::sleep_for(100ms);
    }
    EXPECT_TRUE(admitted);
}

}  // namespace
}  // namespace server::testing
