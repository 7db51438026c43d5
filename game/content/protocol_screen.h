#pragma once

namespace engine {
class Object;
namespace ui {
class Toggle;
}
}  // namespace engine

namespace game {

struct lootData;
class protocolManager;

// The main menu's protocol screen: the "ProtocolsToggle" on `screen` that shows it and, on the
// modal `panels` canvas, the object carrying `protocolManager` ("ProtocolManager", always
// active, so that every refresh fills the sheet's protocol slots) with its modal panel
// ("ProtocolPanel": the six equipped slots "Equipped1" to "Equipped6", the
// collection grid "Item0" ..., the stats, the message line, the "Popup" with "Equip", "Sell",
// "Upgrade" and "Close", the "EquipWindow" with "Slot1" to "Slot6", the "UpgradeConfirm" and
// the "Loading" cover). A short scrap balance switches `storeToggle` on. Returns the manager.
protocolManager& buildProtocolScreen(engine::Object& screen, engine::Object& panels,
                                     const lootData& data, engine::ui::Toggle& storeToggle);

}  // namespace game
