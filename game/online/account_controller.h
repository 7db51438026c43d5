#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/scene/behaviour.h"
#include "engine/scene/object.h"
#include "engine/scene/ref.h"

namespace game {

struct BackendError;
class FunctionResult;
struct Inventory;
struct SignInResult;

// Signs the player in when the menu first runs (remembered email, device id or Facebook),
// offers the account actions of the menu, and once signed in refreshes the player profile
// about once a second. Lives across scene loads; a second controller destroys itself.
class AccountController : public engine::Behaviour {
  public:
    // Without a remembered email, sign in without credentials at start-up.
    bool AnonymeLogin = true;
    // The panel in which an anonymous player adds an email login, and its opening button.
    engine::Ref<engine::Object> addLoginPanel;
    engine::Ref<engine::Object> recoveryButton;
    std::string userEmail;
    // Typed or remembered password; never logged, remembered only in protected storage.
    std::string userPassword;
    std::string username;
    bool connectedToAnAccount = false;
    engine::Ref<engine::Object> loginPanel;
    bool getStatsFinished = false;
    // Statistics are then written only through the server function "UpdatePlayerStats".
    bool secureDataSave = false;
    bool useVirtualCurrency = true;
    // Seconds accumulated towards the next profile refresh.
    float timer = 0.0f;
    // Seconds accumulated towards the next extension of the session.
    float sessionTimer = 0.0f;
    static constexpr float sessionRefreshSeconds = 3600.0f;
    bool signedIn = false;
    std::map<std::string, int32_t> virtualCurrency;

    static inline engine::Ref<AccountController> controller;
    // The status message the account screens show.
    static inline std::string DebugMessageValue;
    static inline std::string userID;
    static inline std::string userName;
    static inline std::string displayName;
    static inline std::map<std::string, int32_t> playerData;

    // Stored preference and protected credential keys of the remembered sign-in.
    static constexpr const char* emailKey = "PLAYFAB_USER_EMAIL";
    static constexpr const char* passwordKey = "PLAYFAB_USER_PASSWORD";
    static constexpr const char* usernameKey = "PLAYFAB_USER_USERNAM";
    static constexpr const char* facebookKey = "PLAYFAB_FACEBOOK_LOGIN";

    void GET_USER_EMAIL(const std::string& emailIn) { userEmail = emailIn; }
    void GET_USER_PASSWORD(const std::string& passwordIn) { userPassword = passwordIn; }
    void GET_USER_USERNAME(const std::string& usernameIn) { username = usernameIn; }

    void LOGIN_ACTION();
    void ON_CLIC_CREATE_ACCOUNT();
    void OPEN_RECOVERY_PANEL();
    void ON_CLIC_ADD_RECOVERY();
    void Login_With_Facebook();
    // Forgets the remembered email and password, disconnects and asks the runtime to quit.
    void LOG_OUT();
    // Shows `message` as the status message for 3 s.
    void SendDebugMessage(const std::string& message);

    void GetStats();
    void SetStat(const std::string& statistcName, int32_t statiscticValue);
    void GetAccountInfo();
    void GetPlayerData();
    void GetUserCurrency();

    static void UpdateCurrency(const std::string& code, int32_t val, bool add);
    static void OnCloudUpdate(const FunctionResult& result);
    static void OnErrorShared(const BackendError& error);
    static std::string ReturnMobileID();

    void onEnable() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    // Clears the static members, for tests.
    static void reset();

  private:
    // Sends `request` with `args` to the backend, if there is one; the answer goes to `answered`
    // and an error to `failed`, of which members of this controller run only while it lives.
    // Answers what the request returns (nothing for a request that returns nothing, nullopt
    // without a backend).
    template <typename Request, typename Answered, typename Failed, typename... Args>
    auto callBackend(Request request, Answered answered, Failed failed, const Args&... args);

    // The panels of a freshly loaded menu, whose own controller is a duplicate on its way out:
    // the live controller takes them and shows them as its sign-in left its own.
    void adoptMenu(const AccountController& duplicate);
    enum class Panel { login, addLogin, recovery };
    engine::Ref<engine::Object>& panel(Panel which);
    // Shows or hides a panel and remembers it for the panels of a menu loaded later.
    void show(Panel which, bool shown);

    engine::Routine showStatus(std::string message);
    engine::Routine facebookSignIn();

    void onEmailSignIn();
    void onDeviceSignIn();
    void onFacebookSignIn();
    void onRegistered();
    void onEmailLoginAdded();
    void onEmailLoginRefused(const BackendError& error);
    void onInventory(const Inventory& inventory);
    void onSignInFailed(const BackendError& error);
    void onFacebookSignInFailed(const BackendError& error);
    void afterSignIn();
    // The silent sign-in that renews a lost session the way this one was made.
    enum class SignInWay { device, email, facebook };
    void keepSession(SignInWay way);
    void rememberCredentials();
    void updateDisplayNameToUsername();
    void restoreSkins(const std::map<std::string, std::string>& userData);
    // Logs the report and shows it as the status message.
    void reportError(const BackendError& error);

    bool duplicate_ = false;
    std::array<std::optional<bool>, 3> shown_;
};

}  // namespace game
