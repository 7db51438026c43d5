/*
 * Shows a found protocol and, on confirmation, trades the drop in the scene for a backend grant.
 * awake() publishes the hidden window, displayInfo() stores the drop and its record and fills the
 * labels, and ok() acts on that stored pair, so it does nothing before a first displayInfo().
 */
#include "game/loot/protocol_window.h"

#include <stdexcept>
#include <utility>

#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/game_manager.h"
#include "game/loot/protocol_sprites.h"
#include "game/loot/protocol_values.h"
#include "game/online/inventory_item_stats.h"
#include "game/online/play_fab_saves.h"
#include "game/online/status_message.h"

namespace game {

void protocolWindow::awake() {
    const std::string where = "protocolWindow on '" + object().name() + "': ";
    if (!itemName) throw std::invalid_argument(where + "itemName is not set");
    if (!foundItemDescription)
        throw std::invalid_argument(where + "foundItemDescription is not set");
    if (!foundItemImage) throw std::invalid_argument(where + "foundItemImage is not set");
    // Published only after the checks, so a window with a missing reference is never reachable
    // through gameManager and displayInfo() can use the three references untested.
    gameManager::protocolWindow = this;
    object().setActive(false);
}

void protocolWindow::displayInfo(std::shared_ptr<inventoryItemStats> info, engine::Object& obj) {
    if (!info)
        throw std::invalid_argument("protocolWindow: the drop '" + obj.name() +
                                    "' has no protocol");
    lootObj = &obj;
    stats = std::move(info);
    itemName->setText(stats->itemName);
    foundItemDescription->setText(protocolValues::description(
        *stats, gameManager::difficultyModifier, protocolValues::labels::protocolWindow));
    // A negative index becomes a huge size_t, hence the separate sign test below. An index outside
    // the list gives an empty sprite name instead of reading past the end.
    const auto icon = static_cast<size_t>(stats->imageIndex);
    foundItemImage->sprite = stats->imageIndex >= 0 && icon < protocolSprites::sprites.size()
                                 ? protocolSprites::sprites[icon]
                                 : std::string();
}

void protocolWindow::ok() {
    // A second click finds the drop already being destroyed and stops here, so one drop cannot be
    // granted twice.
    if (!lootObj || lootObj->destroying() || !stats) return;
    scene().destroy(*lootObj);
    object().setActive(false);
    // The window's own shared pointer keeps the record alive although the drop is already marked
    // for destruction.
    const inventoryItemStats& p = *stats;
    PlayFabSaves::grantItem(p.itemName, p.imageIndex, p.level, -1, p.MaxHealth, p.DamagePerBullet,
                            p.Armor, p.DOTArmor, p.statusDuration, p.hazardDuration, p.speed,
                            p.atkSpeed, p.statusRes,
                            {{}, [](const std::string& message) {
                                 showStatusMessage("The protocol was not kept: " + message);
                             }});
}

}  // namespace game
