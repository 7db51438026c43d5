/*
 * Writes raw bytes to a server's port, which a normal HTTP client would refuse to produce, and
 * checks the status and error code that come back. Most requests are built by request() and sent
 * over a loopback connection of their own. After the bad ones a health check through a separate
 * client shows that the server still works. The fixture shortens the server's time-outs to one
 * second, so that waiting for a cut-off stays quick. Other tests cover valid but unusual traffic:
 * chunked bodies, Expect, and several requests on one connection.
 */
#include <gtest/gtest.h>

#include "support/test_server.h"
#include "tests/support/loopback_http.h"

namespace server::testing {
namespace {

// Content-Length is the body's size in bytes and is sent for an empty body too. Each line in
// `extra_headers` must bring its own \r\n, as the Authorization line in the tests does; without it
// the header would run into Content-Length.
std::string request(const std::string& method, const std::string& path, const std::string& body,
                    const std::string& extra_headers = "") {
    // Closed after the answer, so that reading it needs no wait for a time-out.
    return method + " " + path +
           " HTTP/1.1\r\nHost: test\r\nConnection: close\r\nContent-Type: application/json\r\n" +
           extra_headers + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

class MalformedRequestsTest : public ::testing::Test {
  protected:
    // The tests wait up to 5000 ms for the server to close a connection, so these time-outs must
    // stay well below that.
    void SetUp() override {
        server = std::make_unique<TestServer>(sqlite_store, [](Settings& settings) {
            settings.idle_timeout = std::chrono::milliseconds(1000);
            settings.request_timeout = std::chrono::milliseconds(1000);
        });
    }
    void expect_still_serving() {
        auto health = server->client().get("/healthz");
        EXPECT_EQ(health.status, 200);
    }
    std::unique_ptr<TestServer> server;
};

TEST_F(MalformedRequestsTest, BadRequestsGetAClearClientErrorAndTheServerGoesOn) {
    const std::string token = server->device_session("malformed");
    const std::string auth = "Authorization: Bearer " + token + "\r\n";
    // Balanced brackets, 60,000 bytes in all: the JSON is well formed and only its depth is at
    // fault. It is also smaller than the 71,680 bytes of the oversized body below, and the
    // expected answer is 400, not 413.
    std::string deep(30'000, '[');
    deep += std::string(30'000, ']');
    // The same fault further in: the nesting sits inside one parameter of an otherwise ordinary
    // function call, 5,000 levels deep.
    std::string deep_params = R"({"log_event":true,"params":{"amount":1,"x":)";
    deep_params += std::string(5'000, '[') + std::string(5'000, ']') + "}}";
    // The body is complete and tiny, a 2-byte chunk and the closing 0 chunk. The excess is all in
    // the 65,536-byte trailer after it, so the header limit has to hold there as well.
    const std::string trailer =
        "POST /v1/auth/device HTTP/1.1\r\nHost: t\r\nConnection: close\r\n"
        "Transfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\nX-Trailer: " +
        std::string(64 * 1024, 'x') + "\r\n\r\n";
    // The two bytes are one character in UTF-8, so the request is valid text. They stand in a
    // literal of their own because \xa9 would otherwise take the zeros after it as further hex
    // digits.
    const std::string grant_with_broken_character =
        R"({"log_event":true,"params":{"itemName":"Blade","itemLevel":1,"itemData":"00)"
        "\xc3\xa9"
        R"(000000000","isEquipped":0}})";
    struct Case {
        std::string name;
        std::string bytes;
        int status;
        std::string code;
    };
    // The two big numbers fail at different stages. 1e400 is beyond the largest double, about
    // 1.8e308, so the body doesn't parse: invalid_json. The 23-digit integer still fits a double
    // but no 64-bit integer, so it parses and is refused as a value: invalid_request.
    const std::vector<Case> cases = {
        {"not JSON", request("POST", "/v1/auth/device", "{device_id: 1"), 400, "invalid_json"},
        {"a JSON array", request("POST", "/v1/auth/device", "[1,2]"), 400, "invalid_json"},
        {"an empty body", request("POST", "/v1/auth/device", ""), 400, "invalid_json"},
        {"a wrong type", request("POST", "/v1/auth/device", R"({"device_id": 7})"), 400,
         "invalid_request"},
        {"a number past double",
         request("POST", "/v1/functions/AddMoney",
                 R"({"params":{"amount":1e400},"log_event":true})", auth),
         400, "invalid_json"},
        {"a huge integer",
         request("POST", "/v1/functions/AddMoney",
                 R"({"params":{"amount":99999999999999999999999},"log_event":true})", auth),
         400, "invalid_request"},
        {"invalid UTF-8", request("POST", "/v1/auth/device", "{\"device_id\": \"\xff\xfe\"}"), 400,
         "invalid_json"},
        {"deep nesting", request("POST", "/v1/auth/device", deep), 400, "invalid_json"},
        {"an oversized body", request("PUT", "/v1/user-data", std::string(70 * 1024, ' '), auth),
         413, "payload_too_large"},
        {"an unknown route", request("GET", "/v1/nothing-here", ""), 404, "not_found"},
        {"the wrong method", request("DELETE", "/v1/friends", "", auth), 405, "method_not_allowed"},
        {"a broken request line", "GARBAGE\r\n\r\n", 400, "malformed_request"},
        {"a bad content length",
         "POST /v1/auth/device HTTP/1.1\r\nHost: t\r\nContent-Length: nope\r\n\r\n", 400,
         "malformed_request"},
        // Messages that quote bytes which are not UTF-8 on their own.
        {"a raw 0xFF in the path", request("GET", "/v1/\xff", ""), 404, "not_found"},
        {"an escaped 0xFF function name", request("POST", "/v1/functions/%FF", "{}", auth), 400,
         "unknown_function"},
        {"half a character in item data",
         request("POST", "/v1/functions/grantItem", grant_with_broken_character, auth), 400,
         "invalid_request"},
        {"an escaped 0xFF leaderboard start",
         request("GET", "/v1/leaderboards/HightScore?start=%FF", "", auth), 400, "invalid_request"},
        {"an escaped 0xFF leaderboard size",
         request("GET", "/v1/leaderboards/HightScore?max=%FF", "", auth), 400, "invalid_request"},
        {"an escaped 0xFF leaderboard scope",
         request("GET", "/v1/leaderboards/HightScore?scope=%FF", "", auth), 400, "invalid_request"},
        {"deeply nested parameters", request("POST", "/v1/functions/AddMoney", deep_params, auth),
         400, "invalid_json"},
        {"a chunked trailer past the header limit", trailer, 431, "header_too_large"},
        {"an oversized header",
         "GET /healthz HTTP/1.1\r\nHost: t\r\nX-Filler: " + std::string(20'000, 'x') + "\r\n\r\n",
         431, "header_too_large"},
    };
    for (const auto& c : cases) {
        // A new connection for each case, since an earlier one may have been closed or left in the
        // middle of a request.
        support::LoopbackConnection connection(server->port());
        connection.send(c.bytes);
        const std::string answer = connection.receive();
        EXPECT_EQ(support::status_of(answer), c.status) << c.name << ": " << answer.substr(0, 300);
        EXPECT_NE(answer.find("\"code\":\"" + c.code + "\""), std::string::npos)
            << c.name << ": " << answer.substr(0, 300);
        // Checked after each case rather than once at the end, so a server that stops answering is
        // noticed at the request that caused it.
        expect_still_serving();
    }
}

TEST_F(MalformedRequestsTest, TheWrongMethodNamesTheAllowedOnes) {
    support::LoopbackConnection connection(server->port());
    // Carries no token, yet 405 is expected and not 401: the method is judged before the session.
    connection.send(request("DELETE", "/v1/stats", ""));
    const std::string answer = connection.receive();
    EXPECT_EQ(support::status_of(answer), 405);
    EXPECT_NE(answer.find("Allow: GET"), std::string::npos) << answer;
}

TEST_F(MalformedRequestsTest, ChunkedBodiesAndExpectContinueAreUnderstood) {
    support::LoopbackConnection chunked(server->port());
    const std::string body = R"({"device_id":"chunky"})";
    chunked.send("POST /v1/auth/device HTTP/1.1\r\nHost: t\r\nTransfer-Encoding: chunked\r\n\r\n" +
                 std::string("5\r\n") + body.substr(0, 5) + "\r\n");
    // The rest in a second chunk (its size in hexadecimal), then the terminating chunk.
    char size[8];
    // The body has 22 bytes and 5 are sent already, so 17 remain and the size line reads "11".
    std::snprintf(size, sizeof size, "%zx", body.size() - 5);
    chunked.send(std::string(size) + "\r\n" + body.substr(5) + "\r\n0\r\n\r\n");
    EXPECT_EQ(support::status_of(chunked.receive(std::chrono::milliseconds(1000))), 200);

    support::LoopbackConnection patient(server->port());
    patient.send(
        "POST /v1/auth/device HTTP/1.1\r\nHost: t\r\nExpect: 100-continue\r\n"
        "Content-Length: " +
        std::to_string(body.size()) + "\r\n\r\n");
    // The client holds its body back until the interim 100 arrives. Both sides would wait for each
    // other if the server wanted the body first.
    const std::string go_on = patient.receive(std::chrono::milliseconds(500));
    EXPECT_EQ(support::status_of(go_on), 100) << go_on;
    patient.send(body);
    EXPECT_EQ(support::status_of(patient.receive(std::chrono::milliseconds(1000))), 200);
}

// One client sends nothing at all. The other promises 100 bytes of body and stops after 5, so the
// server is left waiting in the middle of a request.
TEST_F(MalformedRequestsTest, SlowAndIdleClientsAreCutOff) {
    support::LoopbackConnection idle(server->port());
    EXPECT_TRUE(idle.closed_by_server(std::chrono::milliseconds(5000)));

    support::LoopbackConnection slow(server->port());
    slow.send("POST /v1/auth/device HTTP/1.1\r\nHost: t\r\nContent-Length: 100\r\n\r\n{\"dev");
    EXPECT_TRUE(slow.closed_by_server(std::chrono::milliseconds(5000)));
    expect_still_serving();
}

TEST_F(MalformedRequestsTest, KeepAliveServesManyRequestsOnOneConnection) {
    support::LoopbackConnection connection(server->port());
    std::string batch;
    for (int i = 0; i < 5; ++i)
        batch += "GET /healthz HTTP/1.1\r\nHost: t\r\n\r\n";
    // All five requests go out in one piece, so the server must go on with those it has already
    // received instead of waiting for new data after each answer.
    connection.send(batch);
    const std::string answers = connection.receive(std::chrono::milliseconds(1500));
    std::size_t count = 0;
    // Counts status lines. Searching on from at + 1 steps past the match just found; from `at`
    // itself the loop would never end.
    for (auto at = answers.find("HTTP/1.1 200"); at != std::string::npos;
         at = answers.find("HTTP/1.1 200", at + 1)) {
        ++count;
    }
    EXPECT_EQ(count, 5u) << answers;
}

}  // namespace
}  // namespace server::testing
