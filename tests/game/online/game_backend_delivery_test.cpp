// Every call ends in exactly one handler, run on the main loop while it pumps, whatever
// happens on the way: an answer, a backend error, no server, no answer in time, a broken body.

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <thread>

#include "game/online/game_backend.h"
#include "game/online/http_transport.h"
#include "tests/game/online/loopback_http_server.h"

namespace game {
namespace {

using namespace std::chrono_literals;

// A loopback port on which nothing listens.
int closedPort() {
    // Lets the system pick a free port, reads its number back and closes the socket, so that a
    // later connection to it is refused.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zero initialisation leaves the port at 0, which asks bind() for any free port.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    // Passed by pointer because getsockname() reads the buffer size from it and writes back the
    // size used. Afterwards the address holds the port that was really assigned.
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    // The port is stored in network byte order and has to be converted before it goes into a URL.
    return ntohs(address.sin_port);
}

// One way an exchange can go, with the server's behaviour first and the expected outcome after it.
struct DeliveryCase {
    const char* name;
    int status;
    const char* contentType;
    const char* body;
    // How long the server holds back its answer; to provoke a timeout it must exceed the 300 ms
    // limit set in the test.
    std::chrono::milliseconds delay;
    // When false, the client is pointed at a closed port, and the status, type, body and delay of
    // the server's answer play no part.
    bool serverListens;
    // Expected outcome: empty code means the answer handler runs.
    const char* errorCode;
    // Only a part of the message is matched, so the rest of the wording may change without
    // breaking the row.
    const char* messagePart;
};

// The rows cover failures at different depths: no connection, no answer in time, a body that is
// not JSON, an error status without an error object, and valid JSON with a missing or mistyped
// field. Several rows have status 200 and still expect an error, since a good status alone does
// not make an answer usable.
const DeliveryCase deliveryCases[] = {
    {"Answer", 200, "application/json",
     R"({"session_token":"tok","player_id":"3F09A1C2D4E5B6A7","newly_created":true})", 0ms, true,
     "", ""},
    {"BackendError", 409, "application/json",
     R"({"error":{"code":"email_taken","message":"That email already has an account",)"
     R"("details":{"email":["is taken","try another"]}}})",
     0ms, true, "email_taken", "That email already has an account"},
    {"RefusedConnection", 0, "", "", 0ms, false, "network", "cannot reach the game backend"},
    {"TimeOut", 200, "application/json",
     R"({"session_token":"t","player_id":"P",)"
     R"("newly_created":false})",
     1500ms, true, "timeout", "timed out"},
    {"GarbageBody", 200, "text/html", "<html>gateway says hello", 0ms, true, "bad_answer",
     "is not a JSON object"},
    {"EmptyBody", 200, "application/json", "", 0ms, true, "bad_answer", "an empty body"},
    {"HttpErrorWithoutErrorObject", 502, "text/plain", "Bad Gateway", 0ms, true, "http_status",
     "HTTP status 502"},
    {"AnswerMissingField", 200, "application/json",
     R"({"session_token":"tok","newly_created":true})", 0ms, true, "bad_answer",
     "\"player_id\" is missing"},
    {"AnswerWrongType", 200, "application/json",
     R"({"session_token":"tok","player_id":7,"newly_created":true})", 0ms, true, "bad_answer",
     "\"player_id\" should be a text but is the number 7"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DeliveryCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const DeliveryCase& row, std::ostream* out) {
    *out << row.name;
}

class Delivery : public ::testing::TestWithParam<DeliveryCase> {};

// Sends one sign-in per row, first without pumping, then pumping, then pumping on for a while, and
// counts the handlers at each stage.
TEST_P(Delivery, ExactlyOneHandlerOnTheMainLoop) {
    const DeliveryCase& row = GetParam();
    testing::LoopbackHttpServer server([&](const httplib::Request&, httplib::Response& response) {
        // Delays the answer on the server's side only; the client's timeout runs meanwhile.
        std::this_thread::sleep_for(row.delay);
        response.status = row.status;
        response.set_content(row.body, row.contentType);
    });
    const std::string url =
        row.serverListens ? server.url() : "http://127.0.0.1:" + std::to_string(closedPort());

    HttpTransportSettings settings;
    // Short enough to keep the timeout row quick: 300 ms against a 1500 ms delay.
    settings.requestTimeout = 300ms;
    HttpTransport transport(settings);
    GameBackend backend(transport, url);

    const auto mainThread = std::this_thread::get_id();
    int answers = 0;
    int errors = 0;
    // Copied out of the handler so that the checks after pumping can still read it; it stays empty
    // when the answer handler ran.
    std::optional<BackendError> error;
    bool allOnMainThread = true;
    backend.loginWithDeviceId(
        "device-1",
        [&](const SignInResult& result) {
            ++answers;
            // Using &= keeps an earlier false, so one handler on the wrong thread fails the test
            // even if a later one is on the right thread.
            allOnMainThread &= std::this_thread::get_id() == mainThread;
            EXPECT_EQ(result.playerId, "3F09A1C2D4E5B6A7");
            EXPECT_TRUE(result.newlyCreated);
            EXPECT_TRUE(backend.isSignedIn()) << "the session starts before the handler runs";
        },
        [&](const BackendError& e) {
            ++errors;
            allOnMainThread &= std::this_thread::get_id() == mainThread;
            error = e;
        });

    // Nothing runs while the main loop does not pump, even once the exchange has finished.
    ASSERT_TRUE(testing::pumpUntil([] {}, [&] { return transport.pending() == 1; }));
    // Gives the exchange time to finish while nothing pumps. For the timeout row that is 1500 + 50
    // = 1550 ms, well past the 300 ms limit, so the error is already waiting and still must not be
    // delivered.
    std::this_thread::sleep_for(row.delay + 50ms);
    EXPECT_EQ(answers + errors, 0);

    ASSERT_TRUE(testing::pumpUntil([&] { transport.pump(); }, [&] { return answers + errors > 0; }))
        << "no handler ran";
    // And no second handler follows later.
    const auto settle = std::chrono::steady_clock::now() + 100ms;
    // Keeps pumping for 100 ms after the first handler, because a duplicate could only show up
    // during a pump.
    while (std::chrono::steady_clock::now() < settle)
        transport.pump();

    EXPECT_EQ(answers + errors, 1);
    EXPECT_TRUE(allOnMainThread);
    // A delivered call must also leave the pending count, or code that waits for zero would never
    // finish.
    EXPECT_EQ(transport.pending(), 0u);
    if (std::string(row.errorCode).empty()) {
        // If the error handler ran instead, its report is printed as the reason.
        EXPECT_EQ(answers, 1) << (error ? error->report() : "");
        EXPECT_EQ(backend.playerId(), "3F09A1C2D4E5B6A7");
    } else {
        ASSERT_EQ(errors, 1);
        EXPECT_EQ(error->code, row.errorCode);
        EXPECT_NE(error->message.find(row.messagePart), std::string::npos) << error->message;
        // A failed sign-in must leave no partial session, even when the body held a valid token,
        // as in the row with the missing player id.
        EXPECT_FALSE(backend.isSignedIn());
        EXPECT_EQ(backend.playerId(), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Outcomes, Delivery, ::testing::ValuesIn(deliveryCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DeliveryDetails, BackendErrorKeepsMessageDetailsAndReport) {
    // The details list password before email, and password has two entries, so both the order of
    // fields and the joining of entries become visible in the report.
    testing::LoopbackHttpServer server([](const httplib::Request&, httplib::Response& response) {
        response.status = 400;
        response.set_content(
            R"({"error":{"code":"invalid_request","message":"Email or password is not valid",)"
            R"("details":{"password":["is too short","needs 6 characters"],"email":["has no @"]}}})",
            "application/json");
    });
    HttpTransport transport;
    GameBackend backend(transport, server.url());
    std::optional<BackendError> error;
    backend.loginWithEmail("nobody", "abc", {}, [&](const BackendError& e) { error = e; });
    ASSERT_TRUE(testing::pumpUntil([&] { transport.pump(); }, [&] { return error.has_value(); }));

    EXPECT_EQ(error->httpStatus, 400);
    EXPECT_EQ(error->message, "Email or password is not valid");
    // std::map sorts its keys, so email comes before password although the body has them the other
    // way round. The report below follows that sorted order and joins the entries of one field
    // with "; ".
    const std::map<std::string, std::vector<std::string>> details = {
        {"email", {"has no @"}}, {"password", {"is too short", "needs 6 characters"}}};
    EXPECT_EQ(error->details, details);
    EXPECT_EQ(error->report(),
              "Email or password is not valid\nemail: has no @\npassword: is too short; needs 6 "
              "characters");
}

TEST(DeliveryDetails, OversizedAnswerIsAnErrorNotAMemoryBlowUp) {
    // 65536 characters plus 10 of JSON around them make a body of 65546 bytes, 16 times the limit
    // of 4096 set below.
    const std::string huge(64 * 1024, 'x');
    testing::LoopbackHttpServer server([&](const httplib::Request&, httplib::Response& response) {
        response.set_content(R"({"pad":")" + huge + R"("})", "application/json");
    });
    HttpTransportSettings settings;
    settings.maxAnswerBytes = 4096;
    HttpTransport transport(settings);
    GameBackend backend(transport, server.url());
    std::optional<BackendError> error;
    // Waiting for either outcome makes a wrongly accepted answer fail at the check below instead
    // of running into the pump's time limit.
    bool answered = false;
    backend.loginWithDeviceId(
        "d", [&](const SignInResult&) { answered = true; },
        [&](const BackendError& e) { error = e; });
    ASSERT_TRUE(testing::pumpUntil([&] { transport.pump(); },
                                   [&] { return answered || error.has_value(); }));
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->message.find("larger than 4096 bytes"), std::string::npos) << error->message;
}

TEST(DeliveryDetails, ManyCallsEachGetTheirOwnAnswer) {
    testing::LoopbackHttpServer server(
        [](const httplib::Request& request, httplib::Response& response) {
            // Echo the device id back as the player id so each answer is told apart.
            const auto start = request.body.find(":\"") + 2;
            // The value runs from just after the first :" to the last quote. For
            // {"device_id":"device7"} the start is 14 and the last quote is at 21, which gives the
            // 7 characters of device7. This works because the body has a single field.
            const std::string id = request.body.substr(start, request.body.rfind('"') - start);
            response.set_content(
                R"({"session_token":"t","player_id":")" + id + R"(","newly_created":false})",
                "application/json");
        });
    HttpTransport transport;
    GameBackend backend(transport, server.url());
    constexpr int calls = 40;
    std::vector<std::string> answeredIds;
    for (int i = 0; i < calls; ++i) {
        const std::string id = "device" + std::to_string(i);
        // The handler captures id by value, since this string is gone when the loop moves on while
        // the answer arrives later, during pumping.
        backend.loginWithDeviceId(
            id,
            [&answeredIds, id](const SignInResult& result) {
                EXPECT_EQ(result.playerId, id);
                answeredIds.push_back(id);
            },
            [](const BackendError& e) { ADD_FAILURE() << e.report(); });
    }
    ASSERT_TRUE(
        testing::pumpUntil([&] { transport.pump(); }, [&] { return answeredIds.size() == calls; }));
    std::sort(answeredIds.begin(), answeredIds.end());
    // After sorting, equal ids would be neighbours and std::unique would return an earlier
    // position. With 40 entries and no duplicates, each call was answered once.
    EXPECT_EQ(std::unique(answeredIds.begin(), answeredIds.end()), answeredIds.end());
}

TEST(DeliveryDetails, HandlerMayCallTheBackendAgain) {
    testing::LoopbackHttpServer server([](const httplib::Request& request,
                                          httplib::Response& response) {
        // Two routes are enough: the sign-in, and the statistics read that its handler starts.
        if (request.path == "/v1/auth/device")
            response.set_content(R"({"session_token":"s1","player_id":"P1","newly_created":true})",
                                 "application/json");
        else
            response.set_content(R"({"statistics":{"Level":4}})", "application/json");
    });
    HttpTransport transport;
    GameBackend backend(transport, server.url());
    std::vector<Statistic> statistics;
    bool statisticsArrived = false;
    backend.loginWithDeviceId("d",
                              [&](const SignInResult&) {
                                  // Runs inside pump(), so a new call has to be accepted while the
                                  // transport is still delivering. The true result also shows that
                                  // the session exists by then, because session calls are refused
                                  // before sign-in.
                                  EXPECT_TRUE(backend.getPlayerStatistics(
                                      [&](const std::vector<Statistic>& answer) {
                                          statistics = answer;
                                          statisticsArrived = true;
                                      },
                                      {}));
                              },
                              {});
    ASSERT_TRUE(testing::pumpUntil([&] { transport.pump(); }, [&] { return statisticsArrived; }));
    ASSERT_EQ(statistics.size(), 1u);
    EXPECT_EQ(statistics[0].name, "Level");
    EXPECT_EQ(statistics[0].value, 4);
    // The last request is the statistics read, and it must carry the token that the sign-in has
    // just returned.
    EXPECT_EQ(server.received().back().authorization, "Bearer s1");
}

TEST(DeliveryDetails, DestroyingTheTransportWithCallsInFlightRunsNoHandler) {
    testing::LoopbackHttpServer server([](const httplib::Request&, httplib::Response& response) {
        // Holds the answer back so that the call is still under way when the inner scope ends.
        std::this_thread::sleep_for(300ms);
        response.set_content(R"({"session_token":"t","player_id":"P","newly_created":true})",
                             "application/json");
    });
    // Declared outside the scope so that it can be read after the transport is gone.
    int handlers = 0;
    {
        // At the closing brace the backend is destroyed first and then the transport, in reverse
        // order of declaration, while the server still lives. Nothing pumps in this scope, so a
        // handler could only run from a destructor.
        HttpTransport transport;
        GameBackend backend(transport, server.url());
        backend.loginWithDeviceId(
            "d", [&](const SignInResult&) { ++handlers; },
            [&](const BackendError&) { ++handlers; });
    }
    EXPECT_EQ(handlers, 0);
}

}  // namespace
}  // namespace game
