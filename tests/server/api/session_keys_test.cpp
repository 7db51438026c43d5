// What the store keeps of a session token: its time part and a digest, never the token.

#include <gtest/gtest.h>

#include "server/core/clock.h"
#include "server/core/random_ids.h"
#include "support/test_server.h"

namespace server::testing {
namespace {

// Opens its own connection to the store that the running server uses, so a test can hold the rows
// of sessions against the tokens the API handed out, or put in a row that the API would not make.
class SessionKeysTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        // The base SetUp can end without a server; db then stays null too.
        if (!server) return;
        db = open_database(server->database_url(), DatabaseOptions{});
    }

    // The order by expiry is what lets a caller pair the i-th key with the i-th session it opened.
    std::vector<std::string> keys_of(const std::string& player_id) {
        std::vector<std::string> keys;
        for (const auto& row : with_read(*db, [&](Transaction& tx) {
                 return tx.query(
                     "SELECT token_hash FROM sessions WHERE player_id = $1 ORDER BY expires_at",
                     {player_id});
             }))
            keys.push_back(row.text(0));
        return keys;
    }

    std::unique_ptr<Database> db;
};

TEST_P(SessionKeysTest, TheStoreKeepsADigestAfterTheTimePartWhereTokensHaveOne) {
    const bool time_ordered = GetParam() == sqlite_store;
    const std::int64_t before = unix_millis();
    std::vector<std::string> tokens;
    for (int i = 0; i < 3; ++i)
        tokens.push_back(server->device_session("keyed"));
    const std::string player = server->player_of(tokens[0]);
    const auto keys = keys_of(player);
    ASSERT_EQ(keys.size(), tokens.size());
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        SCOPED_TRACE(tokens[i]);
        // On SQLite the secret starts after twelve hex digits and a dot; on the other stores the
        // whole token is secret, so nothing of it may show up in the key.
        const std::size_t secret_at = time_ordered ? 13 : 0;
        EXPECT_EQ(keys[i].find(tokens[i].substr(secret_at)), std::string::npos);
        if (!time_ordered) {
            EXPECT_EQ(keys[i], token_digest(tokens[i]));
            continue;
        }
        ASSERT_EQ(tokens[i].find('.'), 12u);
        // The time part is a count of milliseconds in base 16, so "0000000003e8" would be 1000. It
        // must fall between the moment before the first sign-in and now.
        const std::int64_t opened = std::stoll(tokens[i].substr(0, 12), nullptr, 16);
        EXPECT_GE(opened, before);
        EXPECT_LE(opened, unix_millis());
        // The digest covers the whole token, time part included, and not just the secret behind
        // the dot.
        EXPECT_EQ(keys[i], tokens[i].substr(0, 13) + token_digest(tokens[i]));
        if (i > 0) {
            // At a fixed width the hex text sorts as its number does. Equal parts are allowed,
            // since two sessions can open within one millisecond.
            EXPECT_LE(keys[i - 1].substr(0, 12), keys[i].substr(0, 12));
        }
    }
}

TEST_P(SessionKeysTest, OnlyTheTokenOfAStoredKeyOpensItsSession) {
    const std::string current = server->device_session("older");
    const std::string player = server->player_of(current);
    // A token without a time part (made before tokens had one on SQLite), stored as its digest.
    const std::string older = new_session_token();
    // The row goes in directly because the server's sign-in gives tokens of the current form. Its
    // expiry lies a minute ahead, so that it is still live when the cases run.
    with_write(*db, [&](Transaction& tx) {
        tx.execute("INSERT INTO sessions (token_hash, player_id, expires_at) VALUES ($1, $2, $3)",
                   {token_digest(older), player, unix_millis() + 60'000});
    });
    struct Case {
        std::string name;
        std::string token;
        int status;
    };
    // Where tokens have no time part, the cuts at 13 still make strings that differ from the real
    // token, and these must be refused as well. The stored key may be either of the player's two
    // rows, whichever expires first; neither works as a token.
    const std::vector<Case> cases = {
        {"a token without a time part", older, 200},
        {"the current token", current, 200},
        {"its time part with another secret", current.substr(0, 13) + new_session_token(), 401},
        {"its stored key as a token", keys_of(player).front(), 401},
        {"its secret without the time part", current.substr(13), 401},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(server->client().get("/v1/stats", c.token).status, c.status);
    }
}

PRISMFALL_ON_EVERY_STORE(SessionKeysTest);

}  // namespace
}  // namespace server::testing
