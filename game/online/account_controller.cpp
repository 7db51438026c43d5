/*
 * Signs the player in by email, device id or Facebook and keeps the account data, balances and
 * statistics in step with the backend. start() picks the way in; the sign-in handlers register the
 * session through keepSession, set signedIn and request the account data; update() then polls the
 * saves and extends the session. Requests go through callBackend, apart from session renewals, and
 * a member handler is skipped once its controller is gone. One controller stays live: a duplicate
 * hands its panels over and skips start-up, and UpdateCurrency and the shared answer handlers work
 * on the live one.
 */
#include "game/online/account_controller.h"

#include "engine/platform/credential_store.h"
#include "engine/platform/log.h"
#include "engine/platform/prefs.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "game/online/facebook_login.h"
#include "game/online/game_backend.h"
#include "game/online/live_instance.h"
#include "game/online/online_services.h"
#include "game/online/persistant_data.h"
#include "game/online/play_fab_saves.h"

#include <functional>
#include <optional>
#include <type_traits>

namespace game {
namespace {

const char* const virtualCurrencyOff = "Please enable virtual currency un editor window.";
const char* const sessionLostMessage = "Your session has expired. Please sign in again.";

// Looked up at each use and possibly null, so callers test it before sending.
GameBackend* backend() {
    return onlineServices().backend;
}

// The status text of a failed Facebook sign-in: the message, then one line per detail.
std::string facebookErrorText(const BackendError& error) {
    // A field "token" with the texts "old" and "bad" becomes the line "token => old | bad". A
    // field without texts still gets its line, with nothing after the arrow.
    std::string text = "PlayFabErrorCallback " + error.message + "\r\n";
    for (const auto& [field, texts] : error.details) {
        std::string joined;
        for (const auto& detail : texts)
            joined += (joined.empty() ? "" : " | ") + detail;
        text += field + " => " + joined + "\r\n";
    }
    return text;
}

// Calls `member` on `controller` with `value` when it takes one, without it otherwise.
template <typename Member, typename Value>
void callMember(Member member, AccountController& controller, const Value& value) {
    // Decided at compile time, so handlers that need no answer, such as onEmailSignIn, and
    // handlers that read it, such as onInventory, can be passed the same way.
    if constexpr (std::is_invocable_v<Member, AccountController&, const Value&>)
        std::invoke(member, controller, value);
    else
        std::invoke(member, controller);
}

// The backend handler for `handle`: a member function of the controller runs only while the
// controller lives (an answer that comes after it is gone is dropped); any other handler is used
// as it is.
template <typename Handle>
auto whileAlive(const engine::Ref<AccountController>& self, Handle handle) {
    // The reference is checked when the answer arrives, not when the call is sent. Lambdas and
    // nullptr take the other branch, so a lambda that touches the controller has to guard itself,
    // as the one in GetStats does.
    if constexpr (std::is_member_function_pointer_v<Handle>) {
        return [self, handle](const auto& value) {
            if (AccountController* live = self.get()) callMember(handle, *live, value);
        };
    } else {
        return handle;
    }
}

}  // namespace

// Sends one request with `args` first and the two wrapped handlers last. With no backend nothing
// is sent and neither handler runs, so callers must not count on an answer. A request returning
// void makes this void too; otherwise the result is an optional that is empty without a backend
// and holds the request's own return value with one.
template <typename Request, typename Answered, typename Failed, typename... Args>
auto AccountController::callBackend(Request request, Answered answered, Failed failed,
                                    const Args&... args) {
    using Sent =
        std::invoke_result_t<Request, GameBackend&, const Args&...,
                             decltype(whileAlive({}, answered)), decltype(whileAlive({}, failed))>;
    GameBackend* client = backend();
    const engine::Ref<AccountController> self(this);
    if constexpr (std::is_void_v<Sent>) {
        if (client != nullptr)
            std::invoke(request, *client, args..., whileAlive(self, answered),
                        whileAlive(self, failed));
    } else {
        if (client == nullptr) return std::optional<Sent>();
        return std::optional<Sent>(std::invoke(
            request, *client, args..., whileAlive(self, answered), whileAlive(self, failed)));
    }
}

// -- start-up and the refresh ------------------------------------------------------------------

void AccountController::onEnable() {
    // The callback receives the controller that is already live. Setting duplicate_ keeps start()
    // from signing in a second time, while the live controller takes over this one's menu panels.
    becomeLiveOrLeave(*this, controller, [this](AccountController& live) {
        duplicate_ = true;
        live.adoptMenu(*this);
    });
}

void AccountController::adoptMenu(const AccountController& duplicate) {
    // The live controller may come from an earlier menu whose panels are gone, so it must point at
    // the new menu's panels before show() can affect what the player sees.
    loginPanel = duplicate.loginPanel;
    addLoginPanel = duplicate.addLoginPanel;
    recoveryButton = duplicate.recoveryButton;
    // Replays the last visibility chosen for each panel onto the new objects. A panel for which
    // show() was never called has no recorded state and keeps the one it was built with.
    for (Panel which : {Panel::login, Panel::addLogin, Panel::recovery})
        if (const auto shown = shown_[static_cast<size_t>(which)]; shown && panel(which))
            panel(which)->setActive(*shown);
}

// Returns the member itself, so callers test and use the current reference. Recovery leaves the
// switch and is returned at the end, which gives each path a result.
engine::Ref<engine::Object>& AccountController::panel(Panel which) {
    switch (which) {
        case Panel::login:
            return loginPanel;
        case Panel::addLogin:
            return addLoginPanel;
        case Panel::recovery:
            break;
    }
    return recoveryButton;
}

void AccountController::show(Panel which, bool shown) {
    // Recorded even when the panel is missing, so that adoptMenu can apply the choice once a menu
    // supplies the panel.
    shown_[static_cast<size_t>(which)] = shown;
    if (panel(which)) panel(which)->setActive(shown);
}

void AccountController::start() {
    if (duplicate_) return;
    if (FacebookLogin* facebook = onlineServices().facebook) facebook->initialise();
    getStatsFinished = false;
    show(Panel::login, true);
    // Must come before the sign-in calls below, which go to the same backend client.
    if (GameBackend* client = backend()) client->setTitleId(onlineServices().titleId);

    engine::Prefs& prefs = runtime().prefs();
    // A remembered email wins over the other ways. Without one, and only if AnonymeLogin is set,
    // an earlier Facebook sign-in is repeated, and otherwise the device id is used. With
    // AnonymeLogin off the login panel simply waits for the player.
    if (prefs.has(emailKey)) {
        userEmail = prefs.getString(emailKey, "");
        // Clearing first means that a missing credential store leaves an empty password rather
        // than an old one. The sign-in is still sent, and a refusal leaves the login panel open.
        userPassword.clear();
        if (engine::CredentialStore* credentials = onlineServices().credentials)
            userPassword = credentials->read(passwordKey).value_or("");
        LOGIN_ACTION();
        return;
    }

    show(Panel::addLogin, false);
    if (!AnonymeLogin) {
        show(Panel::recovery, false);
        return;
    }
    show(Panel::recovery, true);
    // Written by onFacebookSignIn, so this branch is taken only after a Facebook sign-in has
    // succeeded on this device.
    if (prefs.has(facebookKey)) {
        Login_With_Facebook();
        return;
    }
    callBackend(&GameBackend::loginWithDeviceId, &AccountController::onDeviceSignIn,
                &AccountController::onSignInFailed, onlineServices().deviceId);
}

void AccountController::update() {
    timer += runtime().time().deltaTime();
    // The timer also runs before sign-in, so the first poll can come in the first update after it.
    // Later polls are more than one second of game time apart; the excess over a second is
    // dropped, not carried over.
    if (timer > 1.0f && signedIn) {
        timer = 0.0f;
        PlayFabSaves::getData();
    }
    // Counts unscaled time, so the session is still extended while the game clock is slowed or
    // stopped.
    sessionTimer += runtime().time().unscaledDeltaTime();
    if (sessionTimer > sessionRefreshSeconds && signedIn) {
        sessionTimer = 0.0f;
        // A failed extension is only logged: the player stays signed in here, and the timer,
        // already back at zero, brings the next attempt after another full interval.
        callBackend(&GameBackend::refreshSession, nullptr, [](const BackendError& error) {
            engine::log::warning("the session was not extended: {}", error.report());
        });
    }
}

void AccountController::onDestroy() {
    // A duplicate is destroyed too, and it must not clear the reference to the controller that
    // stays.
    if (controller.get() == this) controller.reset();
}

// -- sign-in actions ---------------------------------------------------------------------------

void AccountController::LOGIN_ACTION() {
    callBackend(&GameBackend::loginWithEmail, &AccountController::onEmailSignIn,
                &AccountController::onSignInFailed, userEmail, userPassword);
}

void AccountController::ON_CLIC_CREATE_ACCOUNT() {
    callBackend(&GameBackend::registerAccount, &AccountController::onRegistered,
                &AccountController::onSignInFailed, userEmail, userPassword, username);
}

void AccountController::OPEN_RECOVERY_PANEL() {
    // Toggles from the panel's actual state rather than the recorded one, and goes through show()
    // so that the new state is recorded.
    if (addLoginPanel) show(Panel::addLogin, !addLoginPanel->activeSelf());
}

void AccountController::ON_CLIC_ADD_RECOVERY() {
    // Three outcomes: an empty optional means there is no backend and nothing is shown; false
    // means the request was not sent because no one is signed in, and the player is told; true
    // means one of the handlers will report the result.
    const std::optional<bool> sent =
        callBackend(&GameBackend::addEmailLogin, &AccountController::onEmailLoginAdded,
                    &AccountController::onEmailLoginRefused, userEmail, userPassword, username);
    if (sent && !*sent) SendDebugMessage("Sign in before adding an email login.");
}

void AccountController::Login_With_Facebook() {
    // Run as a routine because the sign-in has to wait over several frames for the Facebook
    // client.
    startRoutine(facebookSignIn());
}

engine::Routine AccountController::facebookSignIn() {
    FacebookLogin* facebook = onlineServices().facebook;
    if (facebook == nullptr) {
        SendDebugMessage("Facebook sign-in is not available.");
        co_return;
    }
    // The order matters: logIn() is called only on an initialised client, and the access token is
    // read only after the login has completed.
    co_await engine::until([facebook] { return facebook->isInitialised(); });
    facebook->logIn({"public_profile", "email", "user_friends"});
    // Keeps waiting for as long as the player has not logged in.
    co_await engine::until([facebook] { return facebook->isLoggedIn(); });
    callBackend(&GameBackend::loginWithFacebook, &AccountController::onFacebookSignIn,
                &AccountController::onFacebookSignInFailed, facebook->accessToken());
}

void AccountController::LOG_OUT() {
    engine::Prefs& prefs = runtime().prefs();
    // Without the remembered email the next start() no longer takes the email branch. The
    // preferences are saved before the quit request so that the removal is on disk by then.
    prefs.remove(emailKey);
    prefs.save();
    // A password nobody will use again is not kept either.
    if (engine::CredentialStore* credentials = onlineServices().credentials)
        credentials->remove(passwordKey);
    engine::log::info("Now Disconnected.");
    connectedToAnAccount = false;
    runtime().requestQuit();
}

// -- sign-in outcomes --------------------------------------------------------------------------

void AccountController::onEmailSignIn() {
    // The renewal handlers are installed before the data requests below are sent, so a session
    // that expires during them can already be renewed.
    keepSession(SignInWay::email);
    // Opens the polling and session extension in update().
    signedIn = true;
    engine::log::info("Congratulations, you're now connected!");
    rememberCredentials();
    SendDebugMessage("you're now connected!");
    show(Panel::login, false);
    if (AnonymeLogin) show(Panel::recovery, false);
    GetPlayerData();
    connectedToAnAccount = true;
    GetStats();
    GetAccountInfo();
}

void AccountController::onDeviceSignIn() {
    keepSession(SignInWay::device);
    engine::log::info("Congratulations, you're now connected with mobile ID!");
    SendDebugMessage("you're now connected with mobile ID!");
    show(Panel::login, false);
    connectedToAnAccount = true;
    signedIn = true;
    afterSignIn();
}

void AccountController::onFacebookSignIn() {
    keepSession(SignInWay::facebook);
    engine::Prefs& prefs = runtime().prefs();
    // Makes a later start() without a remembered email repeat the Facebook sign-in instead of
    // using the device id.
    prefs.setInt(facebookKey, 1);
    prefs.save();
    SendDebugMessage("Logged in to Facebook");
    show(Panel::addLogin, false);
    show(Panel::recovery, false);
    signedIn = true;
    show(Panel::login, false);
    connectedToAnAccount = true;
    afterSignIn();
}

void AccountController::onRegistered() {
    keepSession(SignInWay::email);
    // Stored before any follow-up request, so the new account is remembered on this device even if
    // one of those requests fails.
    rememberCredentials();
    engine::Prefs& prefs = runtime().prefs();
    prefs.setString(usernameKey, username);
    prefs.save();
    SendDebugMessage("you're now connected!");
    show(Panel::login, false);
    connectedToAnAccount = true;
    signedIn = true;
    // The new account's display name is set separately, from the same username that was
    // registered.
    updateDisplayNameToUsername();
    afterSignIn();
}

void AccountController::onEmailLoginAdded() {
    engine::log::info("Congratulations, you're now connected!");
    SendDebugMessage("you're now connected!");
    // The email is added to the account already signed in, so its session and renewal handlers
    // stay as they are. Remembering the credentials makes the next start() sign in by email.
    rememberCredentials();
    show(Panel::addLogin, false);
    show(Panel::recovery, false);
    connectedToAnAccount = true;
    updateDisplayNameToUsername();
    GetStats();
}

// A failed sign-in leaves the player on the sign-in panel; no scene change, no retry.
void AccountController::onSignInFailed(const BackendError& error) {
    engine::log::error("{}", error.report());
    SendDebugMessage(error.report());
    // signedIn is left alone, so a failure reported here does not stop the polling of a session
    // that already exists.
    connectedToAnAccount = false;
}

void AccountController::onEmailLoginRefused(const BackendError& error) {
    reportError(error);
    // An email that already has an account signs in to that account instead.
    LOGIN_ACTION();
}

void AccountController::onFacebookSignInFailed(const BackendError& error) {
    SendDebugMessage(facebookErrorText(error));
    connectedToAnAccount = false;
}

// Called at the start of each successful sign-in. It tells the backend client how to sign in again
// when the session expires, by the same way the player used, and what to do when the session
// cannot be recovered. A later sign-in registers its own way.
void AccountController::keepSession(SignInWay way) {
    GameBackend* client = backend();
    if (client == nullptr) return;
    // The session is new, so the interval until its first extension starts from zero.
    sessionTimer = 0.0f;
    engine::Ref<AccountController> self(this);
    // `way` is captured by value because it must outlive this call. The answer goes straight to
    // the client's own handler, not to onEmailSignIn and the others, so a renewal does not touch
    // the panels or reload the account data.
    client->setSessionRenewal(
        [self, way](AnswerHandler<SignInResult> onAnswer, ErrorHandler onError) {
            // Both are checked at renewal time, since the controller or the backend may be gone by
            // then. Each path either starts a sign-in or calls onError, so the client is not left
            // waiting.
            GameBackend* renewing = backend();
            if (!self || renewing == nullptr)
                return onError(BackendError{"no_sign_in", 0, "cannot sign in again", {}});
            engine::log::info("the session has expired: signing in again");
            switch (way) {
                case SignInWay::device:
                    return renewing->loginWithDeviceId(onlineServices().deviceId,
                                                       std::move(onAnswer), std::move(onError));
                case SignInWay::email: {
                    // The remembered password, read from protected storage when it is needed.
                    std::string password = self->userPassword;
                    // The stored password takes precedence; the one held in memory serves when
                    // there is no store or it has no entry.
                    if (engine::CredentialStore* credentials = onlineServices().credentials)
                        password = credentials->read(passwordKey).value_or(password);
                    return renewing->loginWithEmail(self->userEmail, password, std::move(onAnswer),
                                                    std::move(onError));
                }
                case SignInWay::facebook:
                    break;
            }
            FacebookLogin* facebook = onlineServices().facebook;
            // Only an existing Facebook login is reused. A renewal never opens the login dialog,
            // since it can happen in the middle of play.
            if (facebook == nullptr || !facebook->isLoggedIn())
                return onError(BackendError{"no_sign_in", 0, "Facebook is not signed in", {}});
            renewing->loginWithFacebook(facebook->accessToken(), std::move(onAnswer),
                                        std::move(onError));
        });
    client->onSessionLost([self](const BackendError& error) {
        engine::log::error("the session is lost: {}", error.report());
        // The log line is written in either case; the message needs a live controller to run its
        // routine.
        if (self) self->SendDebugMessage(sessionLostMessage);
    });
}

// Sends the requests one after another without waiting, so their answers must not depend on each
// other's order.
void AccountController::afterSignIn() {
    GetPlayerData();
    GetStats();
    GetAccountInfo();
}

void AccountController::rememberCredentials() {
    engine::Prefs& prefs = runtime().prefs();
    // Only the email goes into the preferences; the password goes to the credential store. If
    // storing it fails, the email stays remembered, and the next start() signs in with whatever
    // the store returns, or with an empty password.
    prefs.setString(emailKey, userEmail);
    prefs.save();
    engine::CredentialStore* credentials = onlineServices().credentials;
    if (credentials == nullptr || !credentials->store(passwordKey, userPassword))
        engine::log::warning("the password cannot be remembered on this device");
}

void AccountController::updateDisplayNameToUsername() {
    // Needs a signed-in session, so it is called only from handlers that follow a successful
    // registration or email login.
    callBackend(
        &GameBackend::updateDisplayName,
        [](const DisplayNameUpdated& answer) {
            engine::log::info("{} your display name", answer.displayName);
        },
        &AccountController::onSignInFailed, username);
}

// -- account data ------------------------------------------------------------------------------

void AccountController::GetStats() {
    // The statistics are the process's: they are kept even when this controller is gone.
    const engine::Ref<AccountController> self(this);
    // The answer handler is a lambda, not a member, so that callBackend does not drop it with the
    // controller; only the flag at its end needs the controller.
    callBackend(
        &GameBackend::getPlayerStatistics,
        [self](const std::vector<Statistic>& statistics) {
            engine::log::info("Received the following Statistics:");
            // Replaces the map instead of merging, so a statistic the backend no longer has
            // disappears here too. A failed request never gets this far and leaves the old values
            // in place.
            playerData.clear();
            for (const auto& statistic : statistics) {
                playerData[statistic.name] = statistic.value;
                engine::log::info("{}: {}", statistic.name, statistic.value);
            }
            // Set only once the map is complete, so code that waits for the flag does not read a
            // half-filled one.
            if (self) self->getStatsFinished = true;
        },
        &AccountController::reportError);
}

void AccountController::SetStat(const std::string& statistcName, int32_t statiscticValue) {
    // With secureDataSave on, statistics are not written from the client at all, and the local map
    // stays unchanged as well.
    if (secureDataSave) return;
    // The local value changes only when the backend confirms it, so a refused update leaves
    // playerData as it was. Name and value are captured by copy because the answer can come after
    // this call has returned.
    callBackend(
        &GameBackend::updatePlayerStatistic,
        [statistcName, statiscticValue](const Done&) {
            playerData[statistcName] = statiscticValue;
        },
        &AccountController::reportError, statistcName, statiscticValue);
}

void AccountController::GetAccountInfo() {
    callBackend(
        &GameBackend::getAccountInfo,
        [](const AccountInfo& info) {
            // Each field is overwritten, with an empty text for a missing name, so names from an
            // earlier account do not linger.
            userID = info.playerId;
            userName = info.userName.value_or("");
            displayName = info.displayName.value_or("");
            if (info.displayName && info.displayName->empty()) displayName = userName;
        },
        [](const BackendError& error) { engine::log::error("{}", error.report()); });
}

void AccountController::GetPlayerData() {
    // The balances and the user data are requested independently; a failure of one does not hold
    // back the other.
    GetUserCurrency();
    callBackend(&GameBackend::getUserData, &AccountController::restoreSkins,
                &AccountController::reportError);
}

// The unlocked skins come back from the user data "skins", which the server function
// "UnlockSkin" writes.
void AccountController::restoreSkins(const std::map<std::string, std::string>& userData) {
    // A player without the "skins" entry, or a moment without a PersistantData object, leaves the
    // current skins untouched.
    const auto skins = userData.find("skins");
    if (skins == userData.end() || !PersistantData::pd) return;
    // A malformed skins text is logged and skipped; the exception must not escape into the
    // backend's answer handling. Other exception types are not caught here.
    try {
        PersistantData::pd->SkinsStringToData(skins->second);
    } catch (const std::invalid_argument& e) {
        engine::log::warning("user data \"skins\" not restored: {}", e.what());
    }
}

void AccountController::GetUserCurrency() {
    if (!useVirtualCurrency) {
        engine::log::error("{}", virtualCurrencyOff);
        return;
    }
    callBackend(&GameBackend::getInventory, &AccountController::onInventory, nullptr);
}

void AccountController::onInventory(const Inventory& inventory) {
    // The whole set of balances is replaced, so a currency missing from the answer is missing here
    // too. The loop below only builds the log text, one "code: balance" line per currency.
    virtualCurrency = inventory.virtualCurrency;
    std::string lines;
    for (const auto& [code, balance] : inventory.virtualCurrency)
        lines += (lines.empty() ? "" : "\n") + code + ": " + std::to_string(balance);
    engine::log::info("{}", lines);
}

void AccountController::UpdateCurrency(const std::string& code, int32_t val, bool add) {
    // Callable from code that holds no controller, so it looks up the live one and gives up with a
    // log entry if there is none.
    AccountController* live = controller.get();
    if (live == nullptr) {
        engine::log::error("currency {} not changed: no account controller", code);
        return;
    }
    if (live->useVirtualCurrency) {
        // `add` selects the server function and the amount goes along as given: code "GO", 5 and
        // false send "SubCurrency" with amount 5. No balance is changed locally; new balances come
        // in through onInventory.
        live->callBackend(&GameBackend::executeFunction, nullptr, nullptr,
                          std::string(add ? "AddCurrency" : "SubCurrency"),
                          FunctionParameters{{"money", code}, {"amount", val}});
    } else {
        engine::log::error("{}", virtualCurrencyOff);
    }
    live->GetUserCurrency();
}

void AccountController::OnCloudUpdate(const FunctionResult& result) {
    // An answer without "messageValue" logs an empty line rather than failing.
    engine::log::info("{}", result.find("messageValue").value_or(""));
    // A server function may have changed the statistics, so they are read again.
    if (AccountController* live = controller.get()) live->GetStats();
}

void AccountController::OnErrorShared(const BackendError& error) {
    engine::log::error("{}", error.report());
    if (AccountController* live = controller.get()) live->SendDebugMessage(error.report());
}

std::string AccountController::ReturnMobileID() {
    return onlineServices().deviceId;
}

// -- the status message ------------------------------------------------------------------------

void AccountController::SendDebugMessage(const std::string& message) {
    // Each message gets its own routine and timer; a new message replaces the text at once.
    startRoutine(showStatus(message));
}

// Taken by value because the routine goes on after the caller has returned, when a reference could
// point at a destroyed string.
engine::Routine AccountController::showStatus(std::string message) {
    DebugMessageValue = std::move(message);
    // A message set at 0 s and another at 2 s: the first routine ends at 3 s, so the second text
    // is visible for one second.
    co_await engine::seconds(3.0);
    // An older message's routine clears whatever is shown when it ends.
    DebugMessageValue.clear();
}

void AccountController::reportError(const BackendError& error) {
    engine::log::error("{}", error.report());
    SendDebugMessage(error.report());
}

// Empties the shared values that outlive a single controller, so the next one starts without the
// previous player's ids, names and statistics.
void AccountController::reset() {
    controller.reset();
    DebugMessageValue.clear();
    userID.clear();
    userName.clear();
    displayName.clear();
    playerData.clear();
}

}  // namespace game
