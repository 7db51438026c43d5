/*
 * Assembles the main menu scene from the designer data: account panels, level cards, store,
 * settings and the results of the last run. Helpers build a region each and hand their widgets to
 * the components that drive them, so clicks flow through callbacks into AccountController,
 * levelSelect and the store toggle. That toggle is shared by the level cards and the protocol,
 * balance and paragon screens, and its value decides whether the store panel shows. Build order
 * matters, since later steps look up objects made by earlier ones and later panels are drawn over
 * earlier ones.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/content/currency_screens.h"
#include "game/content/display_switches.h"
#include "game/content/game_scenes.h"
#include "game/content/level_content.h"
#include "game/content/main_menu_data.h"
#include "game/content/menu_widgets.h"
#include "game/content/notice_popup.h"
#include "game/content/online_menu.h"
#include "game/content/paragon_screen.h"
#include "game/content/protocol_screen.h"
#include "game/online/account_controller.h"
#include "game/online/account_status_label.h"
#include "game/online/game_controller.h"
#include "game/online/persistant_data.h"
#include "game/run/ad_reward.h"
#include "game/run/level_manager.h"
#include "game/run/level_select.h"
#include "game/run/run_results.h"

namespace game {
namespace {

namespace w = menuWidgets;
using engine::Vec2;
using engine::Vec4;
using engine::ui::InputContentType;

namespace look = w::look;

// The screen's regions (see docs/look.md): the account column on the left, the balances over
// the level list on the right, a bar of menu buttons and the status line at the bottom.
const Vec2 accountCentre{-640.0f, -40.0f};
// Regions are given by centre and size: this panel spans x from 330 - 590 = -260 to 920, while the
// 600 wide account column around -640 ends at -340, which leaves 80 units between them.
const Vec2 levelsCentre{330.0f, -40.0f};
const Vec2 levelsSize{1180.0f, 660.0f};
const Vec2 balancesCentre{330.0f, 350.0f};

// Every account button acts on the live controller, which outlives the menu it was made in.
template <typename Action>
std::function<void()> onController(Action action) {
    // The controller is looked up at each click rather than captured when the button is built, so
    // a press while none exists does nothing.
    return [action] {
        if (AccountController* live = AccountController::controller.get()) action(*live);
    };
}

// Setter is a pointer to an AccountController method that takes the text. The typed values reach
// the controller this way, ahead of the buttons, whose actions pass no text themselves.
template <typename Setter>
std::function<void(const std::string&)> typedInto(Setter setter) {
    return [setter](const std::string& text) {
        if (AccountController* live = AccountController::controller.get()) (live->*setter)(text);
    };
}

// Email, password and user name fields, as the sign-in and the add-login panels hold them.
void credentialFields(engine::Object& panel, float top) {
    // Rows are 84 apart, so a top of 140 puts the fields at 140, 56 and -28. Both panels place
    // their first button 88 below the last field, at -116 and -126, so moving these rows means
    // moving those buttons too.
    const Vec2 size{520.0f, look::buttonHeight};
    w::field(panel, "Email", "Email", InputContentType::EmailAddress, {0.0f, top}, size,
             typedInto(&AccountController::GET_USER_EMAIL));
    w::field(panel, "Password", "Password", InputContentType::Password, {0.0f, top - 84.0f}, size,
             typedInto(&AccountController::GET_USER_PASSWORD));
    w::field(panel, "Username", "User name (to register)", InputContentType::Standard,
             {0.0f, top - 168.0f}, size, typedInto(&AccountController::GET_USER_USERNAME));
}

// Creates the controller with the designer's flags, then builds the two credential panels it works
// with. The sign-in panel lies on the menu screen itself, while the add-login panel goes on the
// panels canvas, which is drawn above the menu.
AccountController& buildAccount(engine::Scene& scene, engine::Object& screen,
                                engine::Object& panels, const mainMenuData& data) {
    engine::Object& account = scene.createObject("AccountController");
    auto& controller = account.addComponent<AccountController>();
    controller.AnonymeLogin = data.AnonymeLogin;
    controller.secureDataSave = data.secureDataSave;
    controller.useVirtualCurrency = data.useVirtualCurrency;
    // One false flag per skin, so the list's length matches the designer's skinCount from the
    // start.
    account.addComponent<PersistantData>().allPlayserSkins.assign(
        static_cast<size_t>(data.skinCount), false);

    engine::Object& login =
        w::panel(screen, "LoginPanel", accountCentre, {600.0f, 600.0f}, look::panel);
    w::label(login, "Title", "Sign in", {0.0f, 240.0f}, {520.0f, 64.0f}, look::headingSize);
    credentialFields(login, 140.0f);
    w::button(login, "SignIn", "Sign in", {-135.0f, -116.0f}, {250.0f, look::buttonHeight},
              onController([](AccountController& c) { c.LOGIN_ACTION(); }));
    w::button(login, "Register", "Register", {135.0f, -116.0f}, {250.0f, look::buttonHeight},
              onController([](AccountController& c) { c.ON_CLIC_CREATE_ACCOUNT(); }));
    w::button(login, "Facebook", "Sign in with Facebook", {0.0f, -204.0f},
              {520.0f, look::buttonHeight},
              onController([](AccountController& c) { c.Login_With_Facebook(); }));

    // One callback serves both the bar button that opens the panel and the panel's Close control,
    // so both go through the controller, which receives the panel below as addLoginPanel.
    const auto toggleAddLogin = onController([](AccountController& c) { c.OPEN_RECOVERY_PANEL(); });
    engine::Object& addLogin = w::modal(panels, "AddLoginPanel", "Add an email login",
                                        {640.0f, 560.0f}, "Close", toggleAddLogin);
    credentialFields(addLogin, 130.0f);
    w::button(addLogin, "AddLogin", "Add login", {0.0f, -126.0f}, {520.0f, look::buttonHeight},
              onController([](AccountController& c) { c.ON_CLIC_ADD_RECOVERY(); }));

    auto& recovery = w::button(screen, "RecoveryButton", "Email login", w::barSlot(6), w::barButton,
                               toggleAddLogin);
    // The caption is a text under the button's object, so its size is changed there once the
    // button is built.
    recovery.object().getComponentInChildren<engine::ui::Text>()->fontSize = look::smallSize;
    auto& status =
        w::label(screen, "Status", "", {0.0f, -400.0f}, {1840.0f, 48.0f}, look::smallSize);
    screen.addComponent<accountStatusLabel>().label = &status;

    controller.loginPanel = &login;
    controller.addLoginPanel = &addLogin;
    controller.recoveryButton = &recovery.object();
    return controller;
}

// One card: its title and starting difficulty on the left, Play and Ranked on the right, the
// energy a ranked run costs under Ranked.
engine::Object& levelCard(engine::Object& levels, size_t index, float y, float height,
                          const mainMenuData::levelCard& designed, levelSelect*& made) {
    const float width = levelsSize.x - 2.0f * look::gap;
    engine::Object& card =
        w::panel(levels, "Card" + std::to_string(index), {0.0f, y}, {width, height}, look::card);
    // Passed back through the caller's pointer, because the caller still has to set the store
    // toggle and the loading screen on it.
    made = &card.addComponent<levelSelect>();
    made->startingDifficulty = designed.startingDifficulty;
    // Title and difficulty are both 500 wide around -300, so with left alignment they start at the
    // same x, -550.
    w::label(card, "Title", designed.title, {-300.0f, 17.0f}, {500.0f, 42.0f}, look::bodySize)
        .alignment = engine::ui::TextAlignment::MiddleLeft;
    auto& difficulty =
        w::label(card, "Difficulty", "Difficulty " + std::to_string(designed.startingDifficulty),
                 {-300.0f, -21.0f}, {500.0f, 36.0f}, look::smallSize);
    difficulty.alignment = engine::ui::TextAlignment::MiddleLeft;
    difficulty.color = look::faintText;
    // The callbacks hold a checked reference, so a click after the levelSelect is gone does
    // nothing. Both buttons use the same component and differ in the flag they pass: false for
    // Play, true for Ranked.
    const engine::Ref<levelSelect> selected(*made);
    w::button(card, "Play", "Play", {180.0f, 0.0f}, {200.0f, look::buttonHeight}, [selected] {
        if (selected) selected->enterGame(false);
    });
    // Ranked sits 10 above the card's middle and is 56 high, so it ends at -18; the 30 high energy
    // label centred on -34 begins at -19, just beneath it.
    w::button(card, "Ranked", "Ranked", {410.0f, 10.0f}, {220.0f, 56.0f}, [selected] {
        if (selected) selected->enterGame(true);
    });
    return card;
}

// Lays out one card per level in equal rows, then gives levelManager the cards, the cost labels
// and the waiting notice. The cards and costs lists grow together, so an index means the same
// level in both.
void buildLevelCards(engine::Object& screen, const mainMenuData& data,
                     engine::ui::Toggle& storeToggle, engine::Object& loadingScreen) {
    engine::Object& levels = w::panel(screen, "Levels", levelsCentre, levelsSize, look::panel);
    w::label(levels, "Heading", "Levels", {0.0f, levelsSize.y * 0.5f - 44.0f},
             {levelsSize.x - 2.0f * look::gap, 56.0f}, look::headingSize);
    std::vector<engine::Ref<engine::Object>> cards;
    std::vector<engine::Ref<engine::Object>> costs;
    // The top 80 units are kept for the heading, so rows start at 330 - 80 = 250 and share the 580
    // units below, less one gap. With four cards and a gap of 20, say, each row is 140 high and
    // the centres are 180, 40, -100 and -240.
    const float listTop = levelsSize.y * 0.5f - 80.0f;
    // Loading asks for at least one card, so the divisor is not zero.
    const float rowHeight =
        (levelsSize.y - 80.0f - look::gap) / static_cast<float>(data.levelCards.size());
    for (size_t i = 0; i < data.levelCards.size(); ++i) {
        const float y = listTop - rowHeight * (static_cast<float>(i) + 0.5f);
        levelSelect* level = nullptr;
        engine::Object& card =
            levelCard(levels, i, y, rowHeight - 12.0f, data.levelCards[i], level);
        level->storeToggle = &storeToggle;
        level->loadingScreen = &loadingScreen;
        auto& cost =
            w::label(card, "EnergyCost", std::to_string(levelSelect::rankedEnergyCost) + " energy",
                     {410.0f, -34.0f}, {220.0f, 30.0f}, look::smallSize);
        cost.color = look::accent;
        cards.emplace_back(card);
        costs.emplace_back(cost.object());
    }
    auto& waiting = w::label(levels, "Waiting", "Loading your levels...", {0.0f, 0.0f},
                             {800.0f, 60.0f}, look::bodySize);
    // Added last: enabling it hides the cards until the profile is known.
    auto& manager = levels.addComponent<levelManager>();
    manager.card = std::move(cards);
    manager.resourceCostDisplay = std::move(costs);
    manager.waitingNotice = &waiting.object();
    // Has to follow the assignments above, since the manager was attached before it had any cards
    // to act on.
    manager.updateData();
}

// The results of the run just over, a screen before the menu: an opaque cover, the heading
// and one row per figure, the score larger. Continuing (or the back key) shows the menu.
void buildRunResults(engine::Object& panels, GameController& stats) {
    // The close callback is needed before modal returns the panel it must hide. It therefore
    // shares a slot that is empty at first and is filled right after the call.
    const auto shown = std::make_shared<engine::Ref<engine::Object>>();
    const Vec2 size{900.0f, 700.0f};
    engine::Object& panel = w::modal(
        panels, "ResultsPanel", "", size, "Continue",
        [shown] {
            if (*shown) (*shown)->setActive(false);
        },
        "Continue");
    *shown = &panel;
    // The backdrop is found under the panels canvas by a name that starts with the panel's own, so
    // renaming ResultsPanel means changing this lookup as well.
    panels.transform()
        .find("ResultsPanelBackdrop")
        ->object()
        .getComponent<engine::ui::Image>()
        ->color = look::background;
    // The component sits on the canvas rather than on the panel, so hiding the panel leaves it
    // active.
    auto& results = panels.addComponent<runResults>();
    results.panel = &panel;
    auto& title = w::label(panel, "Title", "", {0.0f, size.y * 0.5f - 70.0f},
                           {size.x - 2.0f * look::gap, 72.0f}, look::headingSize);
    title.color = look::accent;
    results.heading = title;
    struct Row {
        const char* name;
        const char* caption;
        // Points to the runResults member that shows this figure, which lets one loop build every
        // row and connect its value text.
        engine::Ref<engine::ui::Text> runResults::*value;
        int size;
    };
    const Row rows[] = {{"Levels", "Levels cleared", &runResults::levels, look::bodySize},
                        {"Kills", "Kills", &runResults::kills, look::bodySize},
                        {"Money", "Money", &runResults::money, look::bodySize},
                        {"Score", "Score", &runResults::score, look::headingSize},
                        {"Gold", "Gold earned", &runResults::gold, look::bodySize}};
    // Each row moves the next centre down by its own height plus 12. With a size of 30, for
    // instance, the first row is 54 high and the second is centred on 170 - 66 = 104.
    float y = 170.0f;
    for (const Row& row : rows) {
        const float height = static_cast<float>(row.size) + 24.0f;
        engine::Object& line =
            w::panel(panel, row.name, {0.0f, y}, {size.x - 4.0f * look::gap, height}, look::card);
        auto& caption =
            w::label(line, "Caption", row.caption, {-160.0f, 0.0f}, {440.0f, height}, row.size);
        caption.alignment = engine::ui::TextAlignment::MiddleLeft;
        auto& value = w::label(line, "Value", "0", {230.0f, 0.0f}, {300.0f, height}, row.size);
        value.alignment = engine::ui::TextAlignment::MiddleRight;
        results.*row.value = value;
        y -= height + 12.0f;
    }
    results.stats = stats;
}

// The display switches in a modal panel, opened from the level list's heading row.
void buildSettings(engine::Object& levels, engine::Object& panels) {
    engine::Object& settings =
        w::modal(panels, "SettingsPanel", "Settings", {900.0f, 520.0f}, "Close", {});
    addDisplaySwitches(settings, {0.0f, 30.0f});
    // The centre lies one gap and half the button's width in from the panel's right edge, so the
    // button's own edge keeps that gap. Its y, 330 - 44 = 286, is the same as the heading's.
    w::button(levels, "Settings", "Settings",
              {levelsSize.x * 0.5f - look::gap - 110.0f, levelsSize.y * 0.5f - 44.0f},
              {220.0f, look::buttonHeight}, [shown = engine::Ref<engine::Object>(settings)] {
                  if (shown) shown->setActive(true);
              });
}

}  // namespace

// Loads the designer data before creating anything, so a malformed file throws while the scene is
// still untouched.
void buildMainMenuScene(engine::Scene& scene) {
    const mainMenuData data = mainMenuData::load(mainMenuData::defaultFile());

    engine::Object& screen = w::canvas(scene, "MainMenu");
    w::fullPanel(screen, "Background", look::background);
    w::label(screen, "GameTitle", "<b>PRISMFALL</b>", {0.0f, 470.0f}, {700.0f, 90.0f},
             look::titleSize)
        .color = look::accent;

    // Above the menu's two screens, below the leaderboards and friends kept across runs.
    engine::Object& panels = w::canvas(scene, "MenuPanels", 20);
    // Sorted at 40, above the panels canvas at 20, so the loading screen covers open panels too.
    // It starts hidden and is handed to each level card.
    engine::Object& overlay = w::canvas(scene, "LoadingCanvas", 40);
    engine::Object& loading = w::fullPanel(overlay, "LoadingScreen", look::background);
    w::label(loading, "Text", "Loading...", {0.0f, 0.0f}, {800.0f, 80.0f}, look::headingSize);
    loading.setActive(false);

    // Made ahead of the cards, protocols and store because they all need it. Its own callback is
    // left empty; the listener that shows the store is added once that panel exists.
    auto& storeToggle = w::toggle(screen, "StoreToggle", "Store", {800.0f, 470.0f},
                                  {240.0f, look::buttonHeight}, {});
    buildLevelCards(screen, data, storeToggle, loading);
    // Before the store, so the store a scrap shortfall opens is drawn over the protocols.
    protocolManager& protocols =
        buildProtocolScreen(screen, panels, levelContent::shipped().loot(), storeToggle);
    // The store's offers belong to the currency screens.
    const engine::Ref<engine::ui::Toggle> toggle(storeToggle);
    // Close turns the toggle off and leaves the hiding to the listener below, which keeps toggle
    // and panel in step. Were the toggle left on, the next press would turn it off instead of
    // opening the store.
    engine::Object& store =
        w::modal(panels, "StorePanel", "Store", {1320.0f, 960.0f}, "Close", [toggle] {
            if (toggle) toggle->setIsOn(false);
        });
    buildConversionOffers(store);
    storeToggle.onValueChanged.add([storePanel = engine::Ref<engine::Object>(store)](bool on) {
        if (storePanel) storePanel->setActive(on);
    });
    // Offered now and then (see AdReward), beside the store's Close: a video for premium coins.
    engine::ui::Button& freeCoins = w::button(store, "FreeCoins", "Free coins: watch a video",
                                              {440.0f, -424.0f}, {340.0f, look::buttonHeight}, {});
    // The offer has an object of its own outside the store panel, so hiding the store does not
    // switch it off. Its notice callback captures the scene by reference, so the scene must
    // outlive it.
    auto& coinsVideo = scene.createObject("FreeCoinsOffer").addComponent<AdReward>();
    coinsVideo.myButton = &freeCoins;
    coinsVideo.rewardValue = data.videoRewardCoins;
    coinsVideo.notice = [&scene](const std::string& text) { showNotice(scene, text); };
    buildAccount(scene, screen, panels, data);
    // Account strip (with the menu's sign-out), leaderboards, friends, stats and skin shop.
    engine::Object& online = buildOnlineMenu(scene, panels, data.skinCount);
    // Comes after the online menu because the GameController that supplies the figures is found
    // among that menu's objects.
    buildRunResults(panels, *online.getComponentInChildren<GameController>());
    buildBalanceStrip(screen, storeToggle, balancesCentre);
    // The protocol screen and the level cards must be built by now: ProtocolsToggle here and
    // Levels below are looked up by name under the screen and used at once.
    buildParagonScreen(scene, storeToggle, protocols,
                       screen.transform().find("ProtocolsToggle")->object());
    buildSettings(screen.transform().find("Levels")->object(), panels);
    // Every run starts here, so the map data's randomized ranges are drawn anew before it.
    levelContent::shipped().world().addRandomizer(scene);
}

}  // namespace game
