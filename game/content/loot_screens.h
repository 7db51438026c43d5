#pragma once

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace game {

class LootWindow;
class protocolWindow;
struct lootData;
struct perkAssets;

// The level scene's loot window: a canvas carrying `LootWindow`, with the found item's card
// ("Found": "Background", "Icon", "Name", "Description") beside the equipped one ("Equipped"),
// and the "Equip" and "Sell" controls. Created hidden (the window hides itself).
LootWindow& buildLootWindow(engine::Scene& scene, const lootData& data);

// The level scene's protocol window: a canvas carrying `protocolWindow`, with the protocol's
// card ("Found") and its confirm control ("Ok"). Created hidden.
protocolWindow& buildProtocolWindow(engine::Scene& scene, const lootData& data);

// The in-run inventory screen: a canvas carrying `inventoryView`, with one card per equipment
// slot 6-10 ("Slot6" ... "Slot10", whose widgets become the loot window's inventory arrays), a
// list of the perks in `perks` ("Perks", one `inventoryUpgradeList` toggle each), their shared
// "PerkDescription" and a "Close" control. Created hidden; returns the root. The level's screen
// opens it with the "InventoryOpener/OpenInventory" control.
engine::Object& buildInventoryScreen(engine::Scene& scene, LootWindow& window, const lootData& data,
                                     const perkAssets& perks);

}  // namespace game
