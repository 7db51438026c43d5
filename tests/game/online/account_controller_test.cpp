/*
 * Runs the account controller inside a small menu scene and checks the requests it sends, the
 * panels it shows and the status message it leaves. A test prepares preferences and scripted
 * answers, opens the menu, and steps frames until the sign-in has gone through or failed. Each
 * frame first delivers waiting backend answers and advances the Facebook login. Controller, saves,
 * inventory and online services are reached through statics, so the fixture resets them around
 * each test. Preferences and the anonymous login flag have to be set before the menu opens,
 * because the controller starts signing in from there.
 */
#include "game/online/account_controller.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "engine/platform/credential_store.h"
#include "engine/platform/prefs.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "engine/ui/text.h"
#include "game/online/account_status_label.h"
#include "game/online/facebook_login.h"
#include "game/online/online_services.h"
#include "game/online/persistant_data.h"
#include "game/online/play_fab_inventory.h"
#include "game/online/play_fab_saves.h"
#include "tests/game/online/fake_backend.h"
#include "tests/game/temp_file.h"

namespace game {
namespace {

using nlohmann::json;

// A main menu holding the account controller and its three panels, on a runtime whose frames
// deliver the backend's answers.
class AccountControllerTest : public ::testing::Test {
  protected:
    // Scene 0 is empty and gives tests somewhere to go when they leave the menu. The builder of
    // scene 1 runs at each load, so it picks up the fixture's fields as they are at that time.
    AccountControllerTest() : runtime(testing::isolatedRuntime()) {
        runtime.registerScene(0, [](engine::Scene&) {});
        runtime.registerScene(1, [this](engine::Scene& scene) { buildMenu(scene); });
        // Answers reach their handlers from here, which is why waiting for one means stepping
        // frames. A test that must not let game time pass pumps the network alone through
        // net.settle().
        runtime.frameStarted().add([this] {
            net.transport.pump();
            facebook.update();
        });
    }

    void SetUp() override {
        AccountController::reset();
        PlayFabSaves::reset();
        PlayFabInventory::reset();
        auto& services = onlineServices();
        services.backend = &net.backend;
        // No credential store is set here, so tests on this fixture run as if there were no
        // keyring. RememberedSignInTest adds one.
        services.facebook = &facebook;
        services.deviceId = "device-A";
        refreshes = 0;
        // Sign-in and the one-second timer can both raise this signal, so a test either expects 0
        // or compares with a count it took earlier.
        PlayFabSaves::updateLoop.add([this] { ++refreshes; });
    }
    void TearDown() override {
        // Drops the pointers to the backend and the Facebook login, which are members of this
        // fixture and die with it.
        onlineServices() = OnlineServices{};
        AccountController::reset();
        PlayFabSaves::reset();
        PlayFabInventory::reset();
    }

    // Runs again when the menu is reloaded and then points the three panel fields at the new
    // objects, so tests that read them afterwards see the latest menu.
    void buildMenu(engine::Scene& scene) {
        engine::Object& root = scene.createObject("AccountController");
        loginPanel = &scene.createObject("loginPanel");
        addLoginPanel = &scene.createObject("addLoginPanel");
        recoveryButton = &scene.createObject("recoveryButton");
        // The fields are filled in after the component is added but before openMenu() steps the
        // first frame.
        auto& created = root.addComponent<AccountController>();
        created.AnonymeLogin = anonymeLogin;
        created.loginPanel = loginPanel;
        created.addLoginPanel = addLoginPanel;
        created.recoveryButton = recoveryButton;
        auto& skins = scene.createObject("PersistantData").addComponent<PersistantData>();
        // Four skins, all locked, to match the four digits that the saved skins test sends.
        skins.allPlayserSkins.assign(4, false);
    }

    // Goes through the static reference because the controller that counts may come from an
    // earlier load. The returned reference stays valid across scene changes, but not once the
    // controller's object is destroyed.
    AccountController& openMenu() {
        runtime.loadScene(1);
        runtime.step(0.02);
        return *AccountController::controller;
    }

    // Steps frames of `dt` until `done` holds (the backend answers in real time).
    bool runUntil(const std::function<bool()>& done, double dt = 0.02) {
        // The number of frames depends on how fast the answers come, so game time moves by an
        // unknown amount. Tests that measure time set the timer or let old messages run out after
        // such a wait.
        return testing::pumpUntil([&] { runtime.step(dt); }, done);
    }

    // Steps until every request sent so far has been answered.
    bool settle() {
        // Steps frames and so advances game time, unlike net.settle(). A handler may send a
        // follow-up request, and that one is waited for as well if it is pending when the check
        // runs.
        return runUntil([this] { return net.transport.pending() == 0; });
    }

    std::vector<std::string> routesSent() const {
        std::vector<std::string> routes;
        // Method and path are joined in the form the fake uses for its scripted routes, so the
        // same strings serve for both.
        for (const auto& r : net.fake.requests())
            routes.push_back(r.method + " " + r.path);
        return routes;
    }

    static bool contains(const std::vector<std::string>& all, const std::string& one) {
        return std::find(all.begin(), all.end(), one) != all.end();
    }

    // The order of these members matters: the Facebook login holds on to the transport and the
    // runtime's frame handler uses both, so the runtime is declared last of the three and
    // destroyed first.
    testing::BackendFixture net;
    FacebookLogin facebook{net.transport,
                           FacebookSettings{net.fake.url() + "/fb", "1234", "client-token"}};
    engine::Runtime runtime;
    bool anonymeLogin = true;
    engine::Ref<engine::Object> loginPanel, addLoginPanel, recoveryButton;
    int refreshes = 0;
};

TEST_F(AccountControllerTest, DeviceSignInConnectsAndLoadsTheAccount) {
    AccountController& controller = openMenu();
    ASSERT_TRUE(runUntil([&] { return !AccountController::userID.empty(); }));
    // The user ID can be known while other reads are still on their way, so the remaining answers
    // are awaited before the state is checked.
    ASSERT_TRUE(settle());

    const auto device = net.fake.requestsTo("POST /v1/auth/device");
    ASSERT_EQ(device.size(), 1u);
    EXPECT_EQ(json::parse(device[0].body)["device_id"], "device-A");
    EXPECT_TRUE(controller.signedIn);
    EXPECT_TRUE(controller.connectedToAnAccount);
    EXPECT_TRUE(controller.getStatsFinished);
    EXPECT_FALSE(loginPanel->activeSelf());
    // An account known just by its device has no way back if the device is lost, so the recovery
    // button is offered. After an email or Facebook sign-in it stays hidden.
    EXPECT_TRUE(recoveryButton->activeSelf());
    EXPECT_FALSE(addLoginPanel->activeSelf());
    EXPECT_EQ(AccountController::DebugMessageValue, "you're now connected with mobile ID!");
    EXPECT_EQ(AccountController::userID, "00000000000000A1");
    EXPECT_EQ(AccountController::displayName, "Nova");
    const auto routes = routesSent();
    // Checks that each read was sent, but not in which order.
    for (const char* route :
         {"GET /v1/inventory", "GET /v1/user-data", "GET /v1/stats", "GET /v1/account"})
        EXPECT_TRUE(contains(routes, route)) << route;
    EXPECT_TRUE(net.fake.requestsTo("POST /v1/auth/email").empty());
}

TEST_F(AccountControllerTest, RememberedEmailWinsOverTheDeviceIdEvenWithoutAKeyring) {
    runtime.prefs().setString(AccountController::emailKey, "nova@example.test");
    // The request goes out although no password can be read back. Its failure is final: the
    // controller reports it and does not try the device ID next, which could sign the player in to
    // a different account.
    net.fake.fail("POST /v1/auth/email", 401, "invalid_credentials", "Email or password is wrong");
    AccountController& controller = openMenu();
    ASSERT_TRUE(runUntil([] { return !AccountController::DebugMessageValue.empty(); }));
    const auto email = net.fake.requestsTo("POST /v1/auth/email");
    ASSERT_EQ(email.size(), 1u);
    EXPECT_EQ(json::parse(email[0].body)["email"], "nova@example.test");
    EXPECT_TRUE(net.fake.requestsTo("POST /v1/auth/device").empty());
    EXPECT_FALSE(controller.signedIn);
    EXPECT_NE(AccountController::DebugMessageValue.find("Email or password is wrong"),
              std::string::npos);
}

TEST_F(AccountControllerTest, WithoutAnonymeLoginAndNothingRememberedNothingIsSent) {
    anonymeLogin = false;
    AccountController& controller = openMenu();
    // 150 frames of 0.02 s make 3 s, well past the one-second refresh timer, so a refresh without
    // a sign-in would have shown up in the count.
    for (int frame = 0; frame < 150; ++frame)
        runtime.step(0.02);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(net.fake.requests().empty());
    EXPECT_FALSE(controller.signedIn);
    EXPECT_TRUE(loginPanel->activeSelf());
    EXPECT_FALSE(recoveryButton->activeSelf());
    EXPECT_EQ(refreshes, 0);
}

TEST_F(AccountControllerTest, FailedSignInStaysOnTheSignInPanelWithTheReport) {
    net.fake.fail("POST /v1/auth/device", 429, "rate_limited", "Too many sign-ins");
    AccountController& controller = openMenu();
    ASSERT_TRUE(runUntil([] { return !AccountController::DebugMessageValue.empty(); }));
    EXPECT_NE(AccountController::DebugMessageValue.find("Too many sign-ins"), std::string::npos);
    EXPECT_FALSE(controller.signedIn);
    EXPECT_FALSE(controller.connectedToAnAccount);
    EXPECT_TRUE(loginPanel->activeSelf());
    // Another 2 s of frames give a delayed scene change or a timed refresh the chance to happen.
    for (int frame = 0; frame < 100; ++frame)
        runtime.step(0.02);
    EXPECT_EQ(runtime.scene().buildIndex(), 1) << "no scene change after a failed sign-in";
    EXPECT_FALSE(runtime.pendingSceneLoad().has_value());
    EXPECT_EQ(refreshes, 0);
}

TEST_F(AccountControllerTest, ProfileRefreshesWhenTheTimerExceedsOneSecond) {
    AccountController& controller = openMenu();
    ASSERT_TRUE(runUntil([&] { return controller.signedIn; }));
    // Changes what the fake answers from now on, so that the values checked at the end can be told
    // apart from those of the sign-in.
    net.fake.setStatistics(R"({"HighestDifficulty": 12})");
    net.fake.setInventory("[]", R"({"EN": 40})");
    const int before = refreshes;
    // The wait for the sign-in has moved the timer by an unknown amount, so it starts again from
    // 0.
    controller.timer = 0.0f;
    // 0.25 has an exact binary form, so four steps give exactly 1.0 with no rounding. The limit
    // itself does not trigger a refresh; the fifth step reaches 1.25 and does.
    for (int frame = 0; frame < 4; ++frame)
        runtime.step(0.25);
    EXPECT_EQ(refreshes, before) << "a timer of exactly 1 s does not refresh";
    runtime.step(0.25);
    EXPECT_EQ(refreshes, before + 1);
    EXPECT_EQ(controller.timer, 0.0f);
    // Stepping frames here would advance the timer and could set off a refresh of its own.
    ASSERT_TRUE(net.settle()) << "answers arrive without game time passing";
    controller.timer = 1.5f;
    runtime.step(0.02);
    EXPECT_EQ(refreshes, before + 2);
    // The first refresh raised its signal before the answers to its requests had come in. They are
    // taken over into the saves one refresh later, so the values on show lag by one round.
    EXPECT_EQ(PlayFabSaves::highestDifficulty, 12) << "published by the second refresh";
    EXPECT_EQ(PlayFabSaves::energy, 40);
}

TEST_F(AccountControllerTest, StatusMessageClearsThreeSecondsAfterAnyMessageBegan) {
    AccountController& controller = openMenu();
    ASSERT_TRUE(runUntil([&] { return controller.signedIn; }));
    // 200 frames are 4 s, enough for the sign-in message to run out, so its end cannot clear the
    // messages sent below.
    for (int frame = 0; frame < 200; ++frame)
        runtime.step(0.02);
    ASSERT_EQ(AccountController::DebugMessageValue, "");

    controller.SendDebugMessage("first");
    for (int frame = 0; frame < 100; ++frame)
        runtime.step(0.02);  // 2 s
    // Sent 2 s after the first. Each message starts a three-second wait of its own, and a newer
    // message does not cancel the older wait.
    controller.SendDebugMessage("second");
    EXPECT_EQ(AccountController::DebugMessageValue, "second");
    for (int frame = 0; frame < 45; ++frame)
        runtime.step(0.02);  // 0.9 s
    EXPECT_EQ(AccountController::DebugMessageValue, "second");
    // At 2.9 s the second message still stands. These ten frames bring the time since the first to
    // 3.1 s, and its wait then clears the text although the second message is just 1.1 s old.
    for (int frame = 0; frame < 10; ++frame)
        runtime.step(0.02);  // past 3 s of the first
    EXPECT_EQ(AccountController::DebugMessageValue, "") << "the first message's end clears it";
}

TEST_F(AccountControllerTest, ARefusedServerFunctionThatNoScreenHandlesIsShownAsTheStatus) {
    AccountController& controller = openMenu();
    ASSERT_TRUE(runUntil([&] { return controller.signedIn; }));
    // Waits 4 s so that the status is empty before the next case. The ASSERT inside leaves the
    // lambda alone, not the whole test.
    const auto quiet = [this] {
        for (int frame = 0; frame < 200; ++frame)
            runtime.step(0.02);  // past the last message's 3 s
        ASSERT_EQ(AccountController::DebugMessageValue, "");
    };
    quiet();
    net.fake.fail("POST /v1/functions/AddMoney", 429, "earning_limit",
                  "The money payouts of this account are used up for now; try again in 5 s");
    // Called without a handler for refusals, so the refusal falls through to the controller, which
    // shows the backend's message unchanged.
    PlayFabSaves::AddMoney(17);
    ASSERT_TRUE(runUntil([] { return !AccountController::DebugMessageValue.empty(); }));
    EXPECT_EQ(AccountController::DebugMessageValue,
              "The money payouts of this account are used up for now; try again in 5 s");

    // A screen that handles its own refusals is told alone.
    quiet();
    net.fake.fail("POST /v1/functions/BuyEnergy", 409, "price_mismatch", "cost is 1");
    std::string told;
    // The first callback, for success, is left empty; the second receives the refusal. Having it
    // is what keeps the message out of the shared status.
    PlayFabSaves::BuyEnergy(5, 1, {{}, [&](const std::string& message) { told = message; }});
    ASSERT_TRUE(settle());
    EXPECT_EQ(told, "cost is 1");
    EXPECT_EQ(AccountController::DebugMessageValue, "");

    // A backend out of service has not refused the request: nothing is shown.
    net.fake.fail("POST /v1/functions/SetVersion", 503, "unavailable", "The database is down");
    // Has no handler either, like AddMoney above, so the difference comes from the answer: a 429
    // is a refusal and is shown, a 503 is an outage and is not.
    PlayFabSaves::SetPlayerVersion(163);
    ASSERT_TRUE(settle());
    EXPECT_EQ(AccountController::DebugMessageValue, "");
}

TEST_F(AccountControllerTest, RememberedFacebookSignInGoesThroughTheIdentityService) {
    // The Facebook service is played by the same fake server under the /fb prefix. An interval of
    // 0 lets the login ask for the status without a pause between attempts.
    net.fake.answer("POST /fb/device/login", 200,
                    R"({"code": "C", "user_code": "U", "verification_uri": "https://fb.test",
                        "expires_in": 420, "interval": 0})");
    net.fake.answer("POST /fb/device/login_status", 200,
                    R"({"access_token": "fb-token", "expires_in": 5000})");
    // This preference marks Facebook as the remembered way in. It wins over the device ID although
    // anonymous login is on.
    runtime.prefs().setInt(AccountController::facebookKey, 1);
    AccountController& controller = openMenu();
    ASSERT_TRUE(runUntil([&] { return controller.signedIn; }));
    const auto signIn = net.fake.requestsTo("POST /v1/auth/facebook");
    ASSERT_EQ(signIn.size(), 1u);
    // The token from the Facebook answer is handed on to the game's own backend, which does the
    // actual sign-in.
    EXPECT_EQ(json::parse(signIn[0].body)["access_token"], "fb-token");
    EXPECT_TRUE(net.fake.requestsTo("POST /v1/auth/device").empty());
    EXPECT_EQ(AccountController::DebugMessageValue, "Logged in to Facebook");
    EXPECT_FALSE(recoveryButton->activeSelf());
    EXPECT_FALSE(addLoginPanel->activeSelf());
    EXPECT_EQ(runtime.prefs().getInt(AccountController::facebookKey), 1);
}

TEST_F(AccountControllerTest, StatusLabelShowsWhereToConfirmAFacebookSignIn) {
    net.fake.answer("POST /fb/device/login", 200,
                    R"({"code": "C", "user_code": "AB12", "verification_uri": "https://fb.test/d",
                        "expires_in": 420, "interval": 0})");
    // This answer means that the player has not confirmed yet. The login keeps waiting instead of
    // failing, so the instructions stay on the label.
    net.fake.answer("POST /fb/device/login_status", 400,
                    R"({"error": {"message": "User has not yet authorized your application",
                                  "code": 31, "error_subcode": 1349174}})");
    // Keeps the device sign-in out of the way, whose own message would replace the text on the
    // label.
    anonymeLogin = false;
    AccountController& controller = openMenu();
    auto& shown = runtime.scene().createObject("status").addComponent<engine::ui::Text>();
    runtime.scene().createObject("label").addComponent<accountStatusLabel>().label = &shown;
    // Puts a known text on the label first, so the wait below can end at the first change.
    controller.SendDebugMessage("signing in");
    runtime.step(0.02);
    EXPECT_EQ(shown.text(), "signing in");
    controller.Login_With_Facebook();
    ASSERT_TRUE(runUntil([&] { return shown.text() != "signing in"; }));
    EXPECT_EQ(shown.text(),
              "To sign in with Facebook, open https://fb.test/d and enter the code AB12");
    EXPECT_FALSE(controller.signedIn);
}

TEST_F(AccountControllerTest, FailedFacebookBackendSignInShowsTheErrorAndItsDetails) {
    net.fake.answer("POST /fb/device/login", 200,
                    R"({"code": "C", "user_code": "U", "verification_uri": "https://fb.test",
                        "expires_in": 420, "interval": 0})");
    net.fake.answer("POST /fb/device/login_status", 200, R"({"access_token": "fb-token"})");
    net.fake.fail("POST /v1/auth/facebook", 401, "facebook_token_invalid", "Token refused",
                  R"({"access_token": ["expired", "revoked"]})");
    runtime.prefs().setInt(AccountController::facebookKey, 1);
    AccountController& controller = openMenu();
    ASSERT_TRUE(runUntil([] { return !AccountController::DebugMessageValue.empty(); }));
    // The report is a fixed prefix and the message, then a line for each detail: its name, an
    // arrow and its values joined by bars. Each part ends in a carriage return and a newline.
    EXPECT_EQ(AccountController::DebugMessageValue,
              "PlayFabErrorCallback Token refused\r\naccess_token => expired | revoked\r\n");
    EXPECT_FALSE(controller.connectedToAnAccount);
    EXPECT_FALSE(controller.signedIn);
}

TEST_F(AccountControllerTest, RegistrationRemembersTheEmailAndSetsTheDisplayName) {
    anonymeLogin = false;
    AccountController& controller = openMenu();
    controller.GET_USER_EMAIL("nova@example.test");
    controller.GET_USER_PASSWORD("secret-pass");
    controller.GET_USER_USERNAME("nova");
    controller.ON_CLIC_CREATE_ACCOUNT();
    ASSERT_TRUE(runUntil([&] { return controller.signedIn; }));
    // The display name is set by a separate request that follows the registration, so being signed
    // in does not yet mean it has been sent.
    ASSERT_TRUE(settle());
    const auto registered = net.fake.requestsTo("POST /v1/auth/register");
    ASSERT_EQ(registered.size(), 1u);
    EXPECT_EQ(json::parse(registered[0].body)["username"], "nova");
    const auto named = net.fake.requestsTo("PUT /v1/account/display-name");
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(json::parse(named[0].body)["display_name"], "nova");
    // Email and user name go to the preferences, which is what lets a later start sign in by
    // email.
    EXPECT_EQ(runtime.prefs().getString(AccountController::emailKey), "nova@example.test");
    EXPECT_EQ(runtime.prefs().getString(AccountController::usernameKey), "nova");
    EXPECT_TRUE(controller.connectedToAnAccount);
    EXPECT_FALSE(loginPanel->activeSelf());
}

TEST_F(AccountControllerTest, FailedEmailLoginAddFallsBackToSigningInWithIt) {
    AccountController& controller = openMenu();
    ASSERT_TRUE(runUntil([&] { return controller.signedIn; }));
    // The email already belongs to another account, so it cannot be added to this one. The
    // controller then takes the typed email and password as a login to that account.
    net.fake.fail("POST /v1/account/email", 409, "email_taken", "Email belongs to another");
    controller.GET_USER_EMAIL("taken@example.test");
    controller.GET_USER_PASSWORD("secret-pass");
    controller.GET_USER_USERNAME("taken");
    controller.ON_CLIC_ADD_RECOVERY();
    // Waits for the request to appear, not for its answer, since the fallback itself is the point
    // here.
    ASSERT_TRUE(runUntil([&] { return !net.fake.requestsTo("POST /v1/auth/email").empty(); }));
    const auto email = net.fake.requestsTo("POST /v1/auth/email");
    EXPECT_EQ(json::parse(email[0].body)["email"], "taken@example.test");
}

TEST_F(AccountControllerTest, AccountInfoDisplayNameFallsBackToTheUserNameOnlyWhenEmpty) {
    struct Case {
        const char* answer;
        const char* displayName;
    };
    const Case cases[] = {
        {R"({"player_id": "P", "username": "nova", "display_name": "Nova", "email": null})",
         "Nova"},
        {R"({"player_id": "P", "username": "nova", "display_name": "", "email": null})", "nova"},
        {R"({"player_id": "P", "username": "nova", "display_name": null, "email": null})", ""},
    };
    AccountController& controller = openMenu();
    ASSERT_TRUE(runUntil([&] { return controller.signedIn; }));
    ASSERT_TRUE(settle());
    for (const auto& c : cases) {
        net.fake.answer("GET /v1/account", 200, c.answer);
        controller.GetAccountInfo();
        ASSERT_TRUE(settle());
        EXPECT_EQ(AccountController::displayName, c.displayName) << c.answer;
        EXPECT_EQ(AccountController::userName, "nova");
    }
}

TEST_F(AccountControllerTest, StatisticWritesHonourSecureDataSave) {
    AccountController& controller = openMenu();
    ASSERT_TRUE(runUntil([&] { return controller.signedIn; }));
    ASSERT_TRUE(settle());
    // With this flag set, SetStat sends no request at all.
    controller.secureDataSave = true;
    controller.SetStat("Level", 4);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(net.fake.requestsTo("PUT /v1/stats/Level").empty());

    net.fake.answer("PUT /v1/stats/{name}", 200, R"({"name": "Level", "value": 4})");
    controller.secureDataSave = false;
    controller.SetStat("Level", 4);
    ASSERT_TRUE(settle());
    EXPECT_EQ(net.fake.requestsTo("PUT /v1/stats/Level").size(), 1u);
    // The local copy follows once the backend has answered, hence the settle before this check.
    EXPECT_EQ(AccountController::playerData.at("Level"), 4);
}

TEST_F(AccountControllerTest, CurrencyFunctionsNameTheCurrencyAndRereadTheBalances) {
    AccountController& controller = openMenu();
    ASSERT_TRUE(runUntil([&] { return controller.signedIn; }));
    ASSERT_TRUE(settle());
    net.fake.setInventory("[]", R"({"GO": 70})");
    // Forgets the sign-in traffic, so the counts below cover the currency calls alone.
    net.fake.forgetRequests();
    // The last argument picks the direction: false takes the amount away through SubCurrency, true
    // adds it through AddCurrency.
    AccountController::UpdateCurrency("GO", 50, false);
    AccountController::UpdateCurrency("GO", 20, true);
    ASSERT_TRUE(settle());
    const auto sub = net.fake.requestsTo("POST /v1/functions/SubCurrency");
    // Parsed with ordered_json because plain json sorts its keys and would put "amount" before
    // "money", hiding the order in which they were sent.
    ASSERT_EQ(sub.size(), 1u);
    EXPECT_EQ(nlohmann::ordered_json::parse(sub[0].body)["params"].dump(),
              R"({"money":"GO","amount":50})");
    EXPECT_EQ(net.fake.requestsTo("POST /v1/functions/AddCurrency").size(), 1u);
    // 70 is the balance the fake reports. Taking away 50 and adding 20 would give a change of -30,
    // so the figure comes from reading the balances again and not from local arithmetic.
    EXPECT_EQ(controller.virtualCurrency.at("GO"), 70);

    controller.useVirtualCurrency = false;
    net.fake.forgetRequests();
    AccountController::UpdateCurrency("GO", 5, true);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(net.fake.requests().empty());
}

TEST_F(AccountControllerTest, CloudUpdateRereadsStatisticsAndSharedErrorsAreShown) {
    AccountController& controller = openMenu();
    ASSERT_TRUE(runUntil([&] { return controller.signedIn; }));
    ASSERT_TRUE(settle());
    net.fake.setStatistics(R"({"HightScore": 990})");
    // Hands over the result as if a server function had just returned. The message about updated
    // statistics makes the controller read them again, which brings in the 990 set above.
    AccountController::OnCloudUpdate(FunctionResult(R"({"messageValue": "Statistics updated"})"));
    ASSERT_TRUE(settle());
    EXPECT_EQ(AccountController::playerData.at("HightScore"), 990);

    AccountController::OnErrorShared(BackendError{"insufficient_funds", 409, "Not enough", {}});
    EXPECT_NE(AccountController::DebugMessageValue.find("Not enough"), std::string::npos);
}

TEST_F(AccountControllerTest, SavedSkinsComeBackFromTheUserDataAfterSignIn) {
    // One digit per skin, in order: "1001" unlocks the first and the fourth.
    net.fake.answer("GET /v1/user-data", 200, R"({"data": {"skins": "1001"}, "data_version": 2})");
    AccountController& controller = openMenu();
    ASSERT_TRUE(runUntil([&] { return controller.signedIn; }));
    ASSERT_TRUE(settle());
    ASSERT_TRUE(PersistantData::pd);
    EXPECT_EQ(PersistantData::pd->allPlayserSkins, (std::vector<bool>{true, false, false, true}));
}

TEST_F(AccountControllerTest, ReloadedMenuKeepsTheLiveControllerAndDropsTheNewOne) {
    AccountController& controller = openMenu();
    ASSERT_TRUE(runUntil([&] { return controller.signedIn; }));
    // The controller outlives the menu scene. The reload builds a second one with new panels,
    // which gives up its place and leaves its panels to the first.
    runtime.loadScene(0);
    runtime.loadScene(1);
    runtime.step(0.02);
    runtime.step(0.02);
    EXPECT_EQ(AccountController::controller.get(), &controller);
    // The surviving controller does not belong to the reloaded scene, so a search there finds none
    // once the duplicate is gone.
    EXPECT_EQ(runtime.scene().findAll<AccountController>().size(), 0u);
    EXPECT_EQ(controller.loginPanel, loginPanel) << "the live controller takes the new panels";
    EXPECT_FALSE(loginPanel->activeSelf()) << "a signed-in player sees no sign-in panel";
    EXPECT_TRUE(recoveryButton->activeSelf());
    EXPECT_FALSE(addLoginPanel->activeSelf());
    // Still the single request from the first opening: coming back to the menu does not sign in
    // again.
    EXPECT_EQ(net.fake.requestsTo("POST /v1/auth/device").size(), 1u);
}

TEST_F(AccountControllerTest, AnswersThatComeAfterTheControllerIsGoneAreDropped) {
    AccountController& controller = openMenu();
    // The sign-in request is already out at this point. After the next frame the local reference
    // is dangling and must not be used, so the checks below go through the statics.
    controller.scene().destroy(controller.object());
    runtime.step(0.02);
    ASSERT_FALSE(AccountController::controller);
    ASSERT_TRUE(settle());
    EXPECT_EQ(net.fake.requestsTo("POST /v1/auth/device").size(), 1u);
    EXPECT_TRUE(AccountController::DebugMessageValue.empty());
    EXPECT_FALSE(contains(routesSent(), "GET /v1/stats")) << "the sign-in answer ran no handler";
}

// Remembered passwords need the desktop keyring (scripts/with-test-services provides one).
class RememberedSignInTest : public AccountControllerTest {
  protected:
    void SetUp() override {
        AccountControllerTest::SetUp();
        // Storing a probe value shows whether a keyring can be used at all. TearDown still runs
        // after a skip, so the base class has to be set up before this point.
        if (!keyring.store("probe", "probe"))
            GTEST_SKIP() << "no keyring reachable; run under scripts/with-test-services";
        keyring.remove("probe");
        // Starts without a password, so a value found later was put there by the test itself.
        keyring.remove(AccountController::passwordKey);
        onlineServices().credentials = &keyring;
    }
    void TearDown() override {
        // Removes the password from the real keyring, where it would otherwise remain after the
        // run.
        keyring.remove(AccountController::passwordKey);
        AccountControllerTest::TearDown();
    }

    // Apart from the player's own items and from the other tests running at the same time.
    engine::CredentialStore keyring{"prismfall-tests-" + std::to_string(::getpid())};
};

TEST_F(RememberedSignInTest, RememberedEmailSignsInByEmailEvenWithAnonymousLoginOn) {
    runtime.prefs().setString(AccountController::emailKey, "nova@example.test");
    // Both halves of the login must be stored before the menu opens: the email in the preferences,
    // the password in the keyring.
    ASSERT_TRUE(keyring.store(AccountController::passwordKey, "kept-secret"));
    AccountController& controller = openMenu();
    ASSERT_TRUE(runUntil([&] { return controller.signedIn; }));
    const auto email = net.fake.requestsTo("POST /v1/auth/email");
    ASSERT_EQ(email.size(), 1u);
    EXPECT_EQ(json::parse(email[0].body)["email"], "nova@example.test");
    EXPECT_EQ(json::parse(email[0].body)["password"], "kept-secret");
    EXPECT_TRUE(net.fake.requestsTo("POST /v1/auth/device").empty());
    EXPECT_EQ(AccountController::DebugMessageValue, "you're now connected!");
    EXPECT_FALSE(recoveryButton->activeSelf());
}

TEST_F(RememberedSignInTest, PasswordIsKeptInTheKeyringOnlyAndForgottenOnLogOut) {
    // With anonymous login off, the sign-in awaited below can come from LOGIN_ACTION alone.
    anonymeLogin = false;
    AccountController& controller = openMenu();
    controller.GET_USER_EMAIL("nova@example.test");
    controller.GET_USER_PASSWORD("typed-secret-77");
    controller.LOGIN_ACTION();
    ASSERT_TRUE(runUntil([&] { return controller.signedIn; }));
    EXPECT_EQ(keyring.read(AccountController::passwordKey), "typed-secret-77");
    // Written to disk first, because the check reads the raw file and not the values in memory.
    ASSERT_TRUE(runtime.prefs().save());
    std::ifstream stored(runtime.prefs().file(), std::ios::binary);
    const std::string prefsText((std::istreambuf_iterator<char>(stored)), {});
    // Finding the email proves that the file was read and holds the preferences; without that, the
    // missing password would prove nothing.
    EXPECT_NE(prefsText.find("nova@example.test"), std::string::npos);
    EXPECT_EQ(prefsText.find("typed-secret-77"), std::string::npos)
        << "the password never goes to the stored preferences";

    controller.LOG_OUT();
    // An absent entry, not an empty password, is what marks the login as forgotten.
    EXPECT_FALSE(keyring.read(AccountController::passwordKey).has_value());
}

TEST_F(AccountControllerTest, LogOutForgetsTheEmailAndAsksToQuit) {
    AccountController& controller = openMenu();
    ASSERT_TRUE(runUntil([&] { return controller.signedIn; }));
    // A device sign-in gives no email to remember, so one is put in by hand for the log-out to
    // remove.
    runtime.prefs().setString(AccountController::emailKey, "nova@example.test");
    // Runs without a credential store here, so logging out must not depend on a keyring.
    controller.LOG_OUT();
    EXPECT_FALSE(runtime.prefs().has(AccountController::emailKey));
    EXPECT_FALSE(controller.connectedToAnAccount);
    EXPECT_TRUE(runtime.quitRequested());
}

}  // namespace
}  // namespace game
