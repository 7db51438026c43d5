/*
 * Signs the player in by a device login driven from the main loop. logIn requests a code,
 * codeArrived keeps it and the prompt for the player, update then polls at intervals, and
 * statusArrived stores the token, schedules another poll or fails. The state is shared with the
 * callbacks of requests in flight, so a late answer still finds it after the login object is gone.
 * Each request remembers the generation it was sent in, and its answer is ignored once that number
 * has moved on.
 */
#include "game/online/facebook_login.h"

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>

#include "game/online/http_transport.h"
#include "game/online/percent_encoding.h"

namespace game {

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

// The identity service's device-login answers for a login not confirmed yet.
constexpr int authorizationPending = 1349174;
constexpr int slowDown = 1349172;
constexpr int codeExpired = 1349152;

// Used until an answer names an interval of its own, and again when a new login's answer names
// none.
constexpr std::chrono::seconds defaultPollInterval{5};
constexpr std::chrono::seconds slowDownStep{5};

// What an identity-service call came back with, read on the worker thread.
struct IdentityAnswer {
    std::string failure;  // set when no answer arrived
    long status = 0;
    json body;  // discarded when the body is not JSON
};

// Splits the handling of one answer: finish copies the outcome and parses the JSON, and deliver
// passes the result to the callback, which changes the login state and so belongs on the main
// thread.
class IdentityCall final : public HttpExchange {
  public:
    IdentityCall(HttpRequest request, std::function<void(const IdentityAnswer&)> onAnswer)
        : HttpExchange(std::move(request)), onAnswer_(std::move(onAnswer)) {}

    void finish(HttpResponse response) override {
        answer_.failure = response.failureText;
        answer_.status = response.status;
        // With exceptions switched off, malformed text yields a discarded value. That is not an
        // object, so the readers below return their fallbacks and the caller reports missing
        // fields.
        if (response.failure == HttpResponse::Failure::none)
            answer_.body = json::parse(response.body, nullptr, false);
    }

    void deliver() override { onAnswer_(answer_); }

  private:
    std::function<void(const IdentityAnswer&)> onAnswer_;
    IdentityAnswer answer_;
};

// A missing key, a value of another type and an empty string all give "", so callers need a single
// check.
std::string textIn(const json& body, const char* key) {
    if (!body.is_object()) return "";
    auto found = body.find(key);
    return (found != body.end() && found->is_string()) ? found->get<std::string>() : "";
}

// Takes JSON integers only: 5 is read, while "5" or 5.0 gives the fallback.
long numberIn(const json& body, const char* key, long otherwise) {
    if (!body.is_object()) return otherwise;
    auto found = body.find(key);
    return (found != body.end() && found->is_number_integer()) ? found->get<long>() : otherwise;
}

// The identity service's error object ("error": {"message", "error_subcode"}), if any.
const json* errorIn(const json& body) {
    if (!body.is_object()) return nullptr;
    auto found = body.find("error");
    // Points into the body, so it is valid only as long as the answer is.
    return (found != body.end() && found->is_object()) ? &*found : nullptr;
}

}  // namespace

struct FacebookLogin::State {
    // A login goes from idle through requestingCode to waitingForPlayer, then alternates with
    // polling until it reaches loggedIn or falls back to idle. In requestingCode and polling a
    // request is in flight. The phase stays loggedIn when the token expires, so loggedIn() has to
    // check the time as well.
    enum class Phase { idle, requestingCode, waitingForPlayer, polling, loggedIn };

    HttpTransport& transport;
    FacebookSettings settings;
    bool initialised = false;
    Phase phase = Phase::idle;
    // Raised by every login and log-out, so answers to an abandoned login are ignored.
    unsigned generation = 0;
    std::string code;
    FacebookDevicePrompt prompt;
    Clock::time_point codeExpiry;
    Clock::duration pollInterval = defaultPollInterval;
    Clock::time_point nextPoll;
    std::string token;
    // Empty when the token came without a positive lifetime; it then counts as valid until
    // log-out.
    std::optional<Clock::time_point> tokenExpiry;
    std::string lastError;

    State(HttpTransport& transportIn, FacebookSettings settingsIn)
        : transport(transportIn), settings(std::move(settingsIn)) {}

    // Going back to idle is what allows logIn to be called again after a failure.
    void fail(std::string why) {
        spdlog::warn("Facebook sign-in: {}", why);
        lastError = std::move(why);
        phase = Phase::idle;
        code.clear();
    }

    // Expects a form that is already percent-encoded and puts the app's credentials before it. The
    // callback holds a shared pointer to the state, and onAnswer runs only if no login or log-out
    // has happened since sending.
    void send(const std::shared_ptr<State>& self, const std::string& path, std::string form,
              void (State::*onAnswer)(const IdentityAnswer&)) {
        HttpRequest request;
        request.method = "POST";
        request.url = settings.graphUrl + path;
        request.headers = {"Accept: application/json",
                           "Content-Type: application/x-www-form-urlencoded"};
        request.body =
            "access_token=" + percentEncoded(settings.appId + "|" + settings.clientToken) + "&" +
            std::move(form);
        const unsigned sentIn = generation;
        transport.submit(std::make_unique<IdentityCall>(
            std::move(request), [self, sentIn, onAnswer](const IdentityAnswer& answer) {
                if (self->generation == sentIn) (self.get()->*onAnswer)(answer);
            }));
    }

    void codeArrived(const IdentityAnswer& answer) {
        if (!answer.failure.empty())
            return fail("cannot reach the identity service: " + answer.failure);
        if (const json* error = errorIn(answer.body))
            return fail("the identity service refused the login: " + textIn(*error, "message"));
        code = textIn(answer.body, "code");
        prompt = {textIn(answer.body, "user_code"), textIn(answer.body, "verification_uri")};
        // Checked after the fields are stored: fail clears the code, and the prompt is not shown
        // in the idle phase.
        if (answer.status != 200 || code.empty() || prompt.userCode.empty() ||
            prompt.verificationUri.empty())
            return fail("the identity service's device-login answer (HTTP " +
                        std::to_string(answer.status) +
                        ") lacks \"code\", \"user_code\" or \"verification_uri\"");
        const Clock::time_point now = Clock::now();
        codeExpiry = now + std::chrono::seconds(numberIn(answer.body, "expires_in", 420));
        pollInterval = std::chrono::seconds(
            numberIn(answer.body, "interval", static_cast<long>(defaultPollInterval.count())));
        // The first poll also waits: with an interval of 5, it is sent no sooner than 5 seconds
        // after the code arrived.
        nextPoll = now + pollInterval;
        phase = Phase::waitingForPlayer;
        spdlog::info("Facebook sign-in: open {} and enter the code {}", prompt.verificationUri,
                     prompt.userCode);
    }

    void statusArrived(const IdentityAnswer& answer) {
        if (!answer.failure.empty())
            return fail("cannot reach the identity service: " + answer.failure);
        if (const json* error = errorIn(answer.body)) {
            const long subcode = numberIn(*error, "error_subcode", 0);
            if (subcode == authorizationPending || subcode == slowDown) {
                // The longer interval lasts for the rest of this login: starting from 5 seconds,
                // two such answers make it 15.
                if (subcode == slowDown) pollInterval += slowDownStep;
                // Counted from the answer, not the request, so a slow reply does not shorten the
                // pause.
                nextPoll = Clock::now() + pollInterval;
                phase = Phase::waitingForPlayer;
                return;
            }
            if (subcode == codeExpired)
                return fail("the login code expired before it was confirmed");
            return fail("the identity service refused the login: " + textIn(*error, "message"));
        }
        const std::string accessToken = textIn(answer.body, "access_token");
        if (answer.status != 200 || accessToken.empty())
            return fail("the identity service's login status (HTTP " +
                        std::to_string(answer.status) + ") carries no \"access_token\"");
        token = accessToken;
        const long lifetime = numberIn(answer.body, "expires_in", 0);
        tokenExpiry.reset();
        if (lifetime > 0) tokenExpiry = Clock::now() + std::chrono::seconds(lifetime);
        code.clear();
        lastError.clear();
        phase = Phase::loggedIn;
        spdlog::info("Facebook sign-in: logged in");
    }

    bool loggedIn() const {
        return phase == Phase::loggedIn && (!tokenExpiry || Clock::now() < *tokenExpiry);
    }
};

FacebookLogin::FacebookLogin(HttpTransport& transport, FacebookSettings settings)
    : state_(std::make_shared<State>(transport, std::move(settings))) {
    // Request paths begin with a slash, so trailing ones here would double it.
    while (!state_->settings.graphUrl.empty() && state_->settings.graphUrl.back() == '/')
        state_->settings.graphUrl.pop_back();
}

FacebookLogin::~FacebookLogin() {
    // Requests in flight keep the state alive, but their answers no longer match the generation
    // and are dropped.
    ++state_->generation;
}

void FacebookLogin::initialise() {
    State& s = *state_;
    if (s.settings.appId.empty())
        return s.fail("not configured: the setting facebook.app_id is empty");
    if (s.settings.clientToken.empty())
        return s.fail("not configured: the setting facebook.client_token is empty");
    if (s.settings.graphUrl.empty())
        return s.fail("not configured: the setting facebook.graph_url is empty");
    s.initialised = true;
    s.lastError.clear();
}

bool FacebookLogin::isInitialised() const {
    return state_->initialised;
}

void FacebookLogin::logIn(const std::vector<std::string>& readPermissions) {
    State& s = *state_;
    if (!s.initialised) return s.fail("log-in asked for before initialisation");
    // An expired token leaves the phase at loggedIn while loggedIn() is false; that case passes
    // and starts a new login.
    if (s.loggedIn() || (s.phase != State::Phase::idle && s.phase != State::Phase::loggedIn))
        return;
    std::string scope;
    // Joined with commas: "a" and "b" give "a,b".
    for (const std::string& permission : readPermissions)
        scope += (scope.empty() ? "" : ",") + permission;
    // Must come before send, which records the generation; raised afterwards, it would make this
    // login's own answer be ignored.
    ++s.generation;
    s.phase = State::Phase::requestingCode;
    s.lastError.clear();
    s.send(state_, "/device/login", "scope=" + percentEncoded(scope), &State::codeArrived);
}

bool FacebookLogin::isLoggedIn() const {
    return state_->loggedIn();
}

std::string FacebookLogin::accessToken() const {
    return state_->loggedIn() ? state_->token : std::string();
}

std::optional<FacebookDevicePrompt> FacebookLogin::prompt() const {
    // Polling counts too, so the prompt does not vanish during each status request.
    const State::Phase phase = state_->phase;
    if (phase != State::Phase::waitingForPlayer && phase != State::Phase::polling)
        return std::nullopt;
    return state_->prompt;
}

std::string FacebookLogin::lastError() const {
    return state_->lastError;
}

void FacebookLogin::logOut() {
    State& s = *state_;
    // Without this, an answer still on its way could log the player in again.
    ++s.generation;
    s.phase = State::Phase::idle;
    s.token.clear();
    s.tokenExpiry.reset();
    s.code.clear();
}

void FacebookLogin::update() {
    State& s = *state_;
    if (s.phase != State::Phase::waitingForPlayer) return;
    const Clock::time_point now = Clock::now();
    if (now >= s.codeExpiry) return s.fail("the login code expired before it was confirmed");
    if (now < s.nextPoll) return;
    // Set before sending, so the frames until the answer arrives do not send further polls.
    s.phase = State::Phase::polling;
    s.send(state_, "/device/login_status", "code=" + percentEncoded(s.code), &State::statusArrived);
}

}  // namespace game
