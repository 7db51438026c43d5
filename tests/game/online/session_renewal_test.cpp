// A session that the backend no longer knows is renewed once by a silent sign-in, and the calls
// made in it are repeated; a renewed session that is gone too is reported, not renewed again.

#include <gtest/gtest.h>

#include <optional>

#include "tests/game/online/fake_backend.h"

namespace game {
namespace {

// The token differs from the first session's token-1, so the Authorization header of a request
// tells which session it was sent in.
const char* secondSession = R"({"session_token": "token-2", "player_id": "00000000000000A1",
                                "newly_created": false})";

struct SessionRenewalTest : ::testing::Test {
    SessionRenewalTest() {
        // Renewal is an ordinary device sign-in. The handlers are passed straight on, so the
        // backend itself learns whether the sign-in worked.
        net.backend.setSessionRenewal(
            [this](AnswerHandler<SignInResult> onAnswer, ErrorHandler onError) {
                net.backend.loginWithDeviceId("device-under-test", std::move(onAnswer),
                                              std::move(onError));
            });
        net.backend.onSessionLost([this](const BackendError& error) { lost.push_back(error); });
        // The order matters: the first sign-in must get token-1 before the route is switched to
        // answer token-2. Forgetting the requests then makes each later count on that route a
        // count of renewals. EXPECT is used because ASSERT cannot return from a constructor.
        EXPECT_TRUE(net.signIn());
        net.fake.answer("POST /v1/auth/device", 200, secondSession);
        net.fake.forgetRequests();
    }

    testing::BackendFixture net;
    std::vector<BackendError> lost;
};

TEST_F(SessionRenewalTest, AnExpiredSessionIsRenewedOnceAndEveryCallInItRepeated) {
    net.fake.expireToken("token-1");
    net.fake.setStatistics(R"({"HighestDifficulty": 4})");
    std::optional<int32_t> highest;
    bool inventoryRead = false;
    // Both calls are made before any answer is delivered, so both are refused with token-1 while
    // only one renewal may run.
    net.backend.getPlayerStatistics(
        [&](const std::vector<Statistic>& statistics) { highest = statistics.at(0).value; }, {});
    net.backend.getInventory([&](const Inventory&) { inventoryRead = true; }, {});
    ASSERT_TRUE(net.settle());

    EXPECT_EQ(highest, 4);
    EXPECT_TRUE(inventoryRead);
    EXPECT_EQ(net.fake.requestsTo("POST /v1/auth/device").size(), 1u) << "one sign-in for both";
    const auto reads = net.fake.requestsTo("GET /v1/stats");
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(reads[0].authorization, "Bearer token-1");
    EXPECT_EQ(reads[1].authorization, "Bearer token-2");
    EXPECT_TRUE(lost.empty());
}

TEST_F(SessionRenewalTest, ASecondExpiryInARowIsReportedAndNotRenewedAgain) {
    // With both tokens expired, the call is refused, renewed, repeated with token-2 and refused
    // again. That makes two posts of the function, but one error for the caller and one lost
    // session.
    net.fake.expireToken("token-1");
    net.fake.expireToken("token-2");
    std::vector<BackendError> errors;
    net.backend.executeFunction("AddMoney", {{"amount", 17}}, {},
                                [&](const BackendError& error) { errors.push_back(error); });
    ASSERT_TRUE(net.settle());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].httpStatus, 401);
    EXPECT_EQ(lost.size(), 1u);
    EXPECT_EQ(net.fake.requestsTo("POST /v1/functions/AddMoney").size(), 2u);

    // The next call finds the session still gone: it is reported at once, with no sign-in.
    net.backend.getPlayerStatistics({},
                                    [&](const BackendError& error) { errors.push_back(error); });
    ASSERT_TRUE(net.settle());
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_EQ(lost.size(), 2u);
    // The count is still the single sign-in from the first call, while the caller's errors and the
    // lost sessions have each grown to two.
    EXPECT_EQ(net.fake.requestsTo("POST /v1/auth/device").size(), 1u);
}

TEST_F(SessionRenewalTest, AFailedRenewalIsReportedAndEndsTheCallInItsError) {
    net.fake.expireToken("token-1");
    // The two listeners hear different things: the caller gets the 401 that its own request met,
    // and onSessionLost gets the reason the renewal failed, "busy".
    net.fake.fail("POST /v1/auth/device", 503, "busy", "Too many sign-ins waiting");
    std::optional<BackendError> error;
    net.backend.getInventory({}, [&](const BackendError& e) { error = e; });
    ASSERT_TRUE(net.settle());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->httpStatus, 401);
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0].code, "busy");
}

TEST_F(SessionRenewalTest, ASessionIsExtendedThroughTheRefreshRoute) {
    // The answer carries a new lifetime but no token, and the request goes out under the current
    // token-1.
    net.fake.answer("POST /v1/auth/refresh", 200, R"({"expires_in_s": 86400})");
    bool extended = false;
    EXPECT_TRUE(net.backend.refreshSession([&](const Done&) { extended = true; }, {}));
    ASSERT_TRUE(net.settle());
    EXPECT_TRUE(extended);
    EXPECT_EQ(net.fake.requestsTo("POST /v1/auth/refresh").at(0).authorization, "Bearer token-1");
}

}  // namespace
}  // namespace game
