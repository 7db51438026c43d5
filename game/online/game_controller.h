#pragma once

#include <cstdint>
#include <vector>

#include "game/online/account_screen.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace game {

// The account screen with the player's statistics "HightScore", "Level" and "Money" on a stats
// panel, and a skin shop that unlocks skins for 100 to 600 of that money (the currency "GO"
// when currencies are enabled) and stores the unlocked set as the skins string. Its labels are
// refreshed from the account controller once a second.
class GameController : public AccountScreen {
  public:
    engine::Ref<engine::ui::Text> userIdText;
    engine::Ref<engine::ui::Text> hightScoreText;
    engine::Ref<engine::ui::Text> scoreText;
    engine::Ref<engine::ui::Text> levelText;
    engine::Ref<engine::ui::Text> moneyText;
    engine::Ref<engine::ui::Text> debugText;
    int32_t hightScore = 0;
    // Summed by UpdateScore since the screen started.
    int32_t currentScore = 0;
    int32_t level = 0;
    int32_t money = 0;
    engine::Ref<engine::Object> LoadingScreen;
    engine::Ref<engine::Object> StatsPanel;
    engine::Ref<engine::Object> ShopPanel;
    // Per skin: the lock shown over it while locked, and the button that selects it.
    std::vector<engine::Ref<engine::Object>> buttonsLock;
    std::vector<engine::Ref<engine::ui::Button>> unlockedButtons;

    void SignOut();
    void ShopPanelOpenClose();
    void StatsPanelOpenClose();

    void UpdateScore(int32_t value);
    void UpdateLevel(int32_t value);
    void UpdateMoney(int32_t value);
    // Sends "UpdatePlayerStats" with the three values; only when statistics are written that way.
    void StartUpdatePlayerStatsSecure();
    // Locks shown over the locked skins, skin buttons usable for the unlocked ones.
    void SetUpStore();
    // Asks the backend to unlock the skin for its price in gold; the shop shows it unlocked once
    // the backend answers. Throws std::out_of_range naming the index when there is no such skin.
    void UnlockSkin(int32_t index);
    void SetThisSkin(int32_t index);

    void start() override;

  protected:
    void refreshLabels() override;
};

}  // namespace game
