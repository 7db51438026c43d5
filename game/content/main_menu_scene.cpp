#include <string>
#include <vector>

#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/content/currency_screens.h"
#include "game/content/game_scenes.h"
#include "game/content/level_content.h"
#include "game/content/main_menu_data.h"
#include "game/content/menu_widgets.h"
#include "game/content/online_menu.h"
#include "game/content/paragon_screen.h"
#include "game/content/protocol_screen.h"
#include "game/online/account_controller.h"
#include "game/online/account_status_label.h"
#include "game/online/persistant_data.h"
#include "game/run/level_manager.h"
#include "game/run/level_select.h"

namespace game {
namespace {

namespace w = menuWidgets;
using engine::Vec2;
using engine::Vec4;
using engine::ui::InputContentType;

const Vec4 background{0.04f, 0.05f, 0.09f, 1.0f};
const Vec4 panelColour{0.08f, 0.10f, 0.16f, 0.96f};
const Vec4 cardColour{0.11f, 0.14f, 0.22f, 1.0f};

// Every account button acts on the live controller, which outlives the menu it was made in.
template <typename Action>
std::function<void()> onController(Action action) {
    return [action] {
        if (AccountController* live = AccountController::controller.get()) action(*live);
    };
}

template <typename Setter>
std::function<void(const std::string&)> typedInto(Setter setter) {
    return [setter](const std::string& text) {
        if (AccountController* live = AccountController::controller.get()) (live->*setter)(text);
    };
}

// Email, password and user name fields, as the sign-in and the add-login panels hold them.
void credentialFields(engine::Object& panel, float top) {
    w::field(panel, "Email", "Email", InputContentType::EmailAddress, {0.0f, top}, {520.0f, 64.0f},
             typedInto(&AccountController::GET_USER_EMAIL));
    w::field(panel, "Password", "Password", InputContentType::Password, {0.0f, top - 84.0f},
             {520.0f, 64.0f}, typedInto(&AccountController::GET_USER_PASSWORD));
    w::field(panel, "Username", "User name (to register)", InputContentType::Standard,
             {0.0f, top - 168.0f}, {520.0f, 64.0f},
             typedInto(&AccountController::GET_USER_USERNAME));
}

AccountController& buildAccount(engine::Scene& scene, engine::Object& screen,
                                const mainMenuData& data) {
    engine::Object& account = scene.createObject("AccountController");
    auto& controller = account.addComponent<AccountController>();
    controller.AnonymeLogin = data.AnonymeLogin;
    controller.secureDataSave = data.secureDataSave;
    controller.useVirtualCurrency = data.useVirtualCurrency;
    account.addComponent<PersistantData>().allPlayserSkins.assign(
        static_cast<size_t>(data.skinCount), false);

    engine::Object& login =
        w::panel(screen, "LoginPanel", {-480.0f, 0.0f}, {640.0f, 620.0f}, panelColour);
    w::label(login, "Title", "Sign in", {0.0f, 250.0f}, {520.0f, 60.0f}, 44);
    credentialFields(login, 150.0f);
    w::button(login, "SignIn", "Sign in", {-135.0f, -110.0f}, {250.0f, 70.0f},
              onController([](AccountController& c) { c.LOGIN_ACTION(); }));
    w::button(login, "Register", "Register", {135.0f, -110.0f}, {250.0f, 70.0f},
              onController([](AccountController& c) { c.ON_CLIC_CREATE_ACCOUNT(); }));
    w::button(login, "Facebook", "Sign in with Facebook", {0.0f, -200.0f}, {520.0f, 70.0f},
              onController([](AccountController& c) { c.Login_With_Facebook(); }));

    engine::Object& addLogin =
        w::panel(screen, "AddLoginPanel", {-480.0f, 0.0f}, {640.0f, 520.0f}, panelColour);
    w::label(addLogin, "Title", "Add an email login", {0.0f, 200.0f}, {520.0f, 60.0f}, 40);
    credentialFields(addLogin, 110.0f);
    w::button(addLogin, "AddLogin", "Add login", {0.0f, -170.0f}, {520.0f, 70.0f},
              onController([](AccountController& c) { c.ON_CLIC_ADD_RECOVERY(); }));

    auto& recovery =
        w::button(screen, "RecoveryButton", "Add email login", {-700.0f, -440.0f}, {360.0f, 70.0f},
                  onController([](AccountController& c) { c.OPEN_RECOVERY_PANEL(); }));
    auto& status = w::label(screen, "Status", "", {0.0f, -500.0f}, {1800.0f, 60.0f}, 28);
    screen.addComponent<accountStatusLabel>().label = &status;

    controller.loginPanel = &login;
    controller.addLoginPanel = &addLogin;
    controller.recoveryButton = &recovery.object();
    return controller;
}

void buildLevelCards(engine::Object& screen, const mainMenuData& data,
                     engine::ui::Toggle& storeToggle, engine::Object& loadingScreen) {
    engine::Object& levels =
        w::panel(screen, "Levels", {420.0f, 20.0f}, {900.0f, 900.0f}, panelColour);
    std::vector<engine::Ref<engine::Object>> cards;
    std::vector<engine::Ref<engine::Object>> costs;
    const float rowHeight = 860.0f / static_cast<float>(data.levelCards.size());
    for (size_t i = 0; i < data.levelCards.size(); ++i) {
        const auto& designed = data.levelCards[i];
        const float y = 430.0f - rowHeight * (static_cast<float>(i) + 0.5f);
        engine::Object& card = w::panel(levels, "Card" + std::to_string(i), {0.0f, y},
                                        {860.0f, rowHeight - 12.0f}, cardColour);
        auto& level = card.addComponent<levelSelect>();
        level.startingDifficulty = designed.startingDifficulty;
        level.storeToggle = &storeToggle;
        level.loadingScreen = &loadingScreen;
        w::label(card, "Title", designed.title, {-250.0f, 12.0f}, {340.0f, 48.0f}, 34);
        w::label(card, "Difficulty", "Difficulty " + std::to_string(designed.startingDifficulty),
                 {-250.0f, -28.0f}, {340.0f, 36.0f}, 24);
        const engine::Ref<levelSelect> selected(level);
        w::button(card, "Play", "Play", {90.0f, 0.0f}, {170.0f, 64.0f}, [selected] {
            if (selected) selected->enterGame(false);
        });
        w::button(card, "Ranked", "Ranked", {290.0f, 0.0f}, {190.0f, 64.0f}, [selected] {
            if (selected) selected->enterGame(true);
        });
        auto& cost =
            w::label(card, "EnergyCost", std::to_string(levelSelect::rankedEnergyCost) + " energy",
                     {290.0f, -44.0f}, {190.0f, 28.0f}, 20);
        cards.emplace_back(card);
        costs.emplace_back(cost.object());
    }
    auto& waiting =
        w::label(levels, "Waiting", "Loading your levels...", {0.0f, 0.0f}, {800.0f, 60.0f}, 36);
    // Added last: enabling it hides the cards until the profile is known.
    auto& manager = levels.addComponent<levelManager>();
    manager.card = std::move(cards);
    manager.resourceCostDisplay = std::move(costs);
    manager.waitingNotice = &waiting.object();
    manager.updateData();
}

}  // namespace

void buildMainMenuScene(engine::Scene& scene) {
    const mainMenuData data = mainMenuData::load(mainMenuData::defaultFile());

    engine::Object& screen = w::canvas(scene, "MainMenu");
    w::fullPanel(screen, "Background", background);
    w::label(screen, "GameTitle", "<b>PRISMFALL</b>", {0.0f, 480.0f}, {1200.0f, 90.0f}, 72);

    engine::Object& overlay = w::canvas(scene, "LoadingCanvas", 10);
    engine::Object& loading = w::fullPanel(overlay, "LoadingScreen", background);
    w::label(loading, "Text", "Loading...", {0.0f, 0.0f}, {800.0f, 80.0f}, 56);
    loading.setActive(false);

    auto& storeToggle =
        w::toggle(screen, "StoreToggle", "Store", {780.0f, 480.0f}, {240.0f, 70.0f}, {});
    buildLevelCards(screen, data, storeToggle, loading);
    // Before the store, so the store a scrap shortfall opens is drawn over the protocols.
    protocolManager& protocols =
        buildProtocolScreen(screen, levelContent::shipped().loot(), storeToggle);
    // The store opens over the cards; its offers belong to the currency screens.
    engine::Object& store =
        w::panel(screen, "StorePanel", {420.0f, 20.0f}, {900.0f, 900.0f}, panelColour);
    w::label(store, "Title", "Store", {0.0f, 400.0f}, {800.0f, 60.0f}, 44);
    buildConversionOffers(store);
    store.setActive(false);
    storeToggle.onValueChanged.add([storePanel = engine::Ref<engine::Object>(store)](bool on) {
        if (storePanel) storePanel->setActive(on);
    });
    buildAccount(scene, screen, data);
    // Account strip (with the menu's sign-out), leaderboards, friends, stats and skin shop.
    buildOnlineMenu(scene, data.skinCount);
    buildBalanceStrip(screen, storeToggle);
    buildParagonScreen(scene, storeToggle, protocols,
                       screen.transform().find("ProtocolsToggle")->object());
    // Every run starts here, so the map data's randomized ranges are drawn anew before it.
    levelContent::shipped().world().addRandomizer(scene);
}

}  // namespace game
