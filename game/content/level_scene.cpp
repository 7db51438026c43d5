#include "engine/scene/scene.h"
#include "game/content/demo_scenery.h"
#include "game/content/game_over_window.h"
#include "game/content/game_scenes.h"
#include "game/content/hud_pieces.h"
#include "game/content/level_content.h"
#include "game/content/level_wiring.h"
#include "game/content/loot_screens.h"
#include "game/content/pause_screen.h"
#include "game/content/perk_assets.h"
#include "game/content/touch_controls.h"
#include "game/content/tutorial_canvas.h"
#include "game/content/upgrade_panel.h"
#include "game/core/game_manager.h"
#include "game/loot/loot_window.h"
#include "game/loot/protocol_sprites.h"
#include "game/loot/protocol_window.h"
#include "game/presentation/covered_canvas.h"
#include "game/tutorial/tutorial_parent.h"

namespace game {

// Each subsystem's level-scene pieces are added here, in the order they publish themselves.
void buildLevelScene(engine::Scene& scene) {
    engine::Object& touchControls = buildTouchControls(scene);
    buildCombatHud(scene, touchControls);
    engine::Object& tutorialCanvas = buildTutorialCanvas(scene, touchControls);
    buildUpgradeList(scene, shippedPerkAssets());
    engine::Object& upgradePanel = buildUpgradePanel(scene);
    const levelContent& content = levelContent::shipped();
    LootWindow& lootWindow = buildLootWindow(scene, content.loot());
    protocolWindow& protocolFound = buildProtocolWindow(scene, content.loot());
    // Drops roll their icon from these; a run started without the menu has them too.
    protocolSprites::sprites = content.loot().protocolIcons;
    engine::Object& inventory =
        buildInventoryScreen(scene, lootWindow, content.loot(), shippedPerkAssets());
    const levelScene wired = wireLevel(scene, content);
    buildPauseScreen(scene, *wired.mainCamera, inventory);
    // The pilot's level shows the game off: a field of shards round it.
    if (gameManager::difficultyModifier == tutorialParent::pilotDifficulty)
        demoScenery::shipped().addTo(scene);
    engine::Object& gameOverWindow = buildGameOverWindow(scene);
    // The tutorial's hints stand aside while a window is open over the level.
    tutorialCanvas.addComponent<coveredCanvas>().windows = {
        &upgradePanel, &lootWindow.object(), &protocolFound.object(), &gameOverWindow};
}

}  // namespace game
