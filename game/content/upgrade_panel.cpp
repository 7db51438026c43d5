#include "game/content/upgrade_panel.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/content/menu_widgets.h"
#include "game/content/perk_assets.h"
#include "game/progression/upgrade.h"
#include "game/progression/upgrade_list_behaviour.h"

namespace game {
namespace {

namespace widgets = menuWidgets;

const engine::Vec4 shade{0.02f, 0.03f, 0.06f, 0.82f};
const engine::Vec4 areaColour{0.08f, 0.10f, 0.16f, 0.95f};
const engine::Vec4 slotColour{1.0f, 1.0f, 1.0f, 1.0f};
constexpr float slotSize = 260.0f;
constexpr float slotSpacing = 340.0f;
// Above the touch controls and the level's own screens.
constexpr int panelSortOrder = 20;

void buildPrompt(engine::Object& root, upgrade& panel) {
    engine::Object& area =
        widgets::panel(root, "Prompt", {0.0f, 0.0f}, {900.0f, 520.0f}, areaColour);
    panel.prompt = &area;
    panel.promptLevelText =
        &widgets::label(area, "LevelText", "", {0.0f, 140.0f}, {800.0f, 110.0f}, 72);
    widgets::button(area, "Proceed", "Go on", {-200.0f, -130.0f}, {320.0f, 120.0f},
                    [&panel] { panel.proceed(); });
    widgets::button(area, "NotYet", "Not yet", {200.0f, -130.0f}, {320.0f, 120.0f},
                    [&panel] { panel.notYet(); });
}

void buildRoulette(engine::Object& root, upgrade& panel) {
    engine::Object& area =
        widgets::panel(root, "Roulette", {0.0f, 0.0f}, {1300.0f, 820.0f}, areaColour);
    panel.panel = &area;
    for (int32_t slot = 0; slot < upgrade::slotCount; ++slot) {
        const float x = (static_cast<float>(slot) - 1.0f) * slotSpacing;
        engine::Object& made = widgets::panel(area, "Slot" + std::to_string(slot), {x, 140.0f},
                                              {slotSize, slotSize}, slotColour);
        made.addComponent<engine::ui::Button>().onClick.add(
            [&panel, slot] { panel.selectSlot(slot); });
        panel.slotImages.emplace_back(made.getComponent<engine::ui::Image>());
    }
    engine::Object& arrow =
        widgets::panel(area, "Arrow", {0.0f, 340.0f}, {90.0f, 90.0f}, slotColour);
    arrow.getComponent<engine::ui::Image>()->sprite = "ui_arrow";
    panel.floatingArrowUI = &arrow;
    panel.description = &widgets::label(area, "Description", "Choose a perk", {0.0f, -110.0f},
                                        {1200.0f, 140.0f}, 40);
    engine::ui::Button& confirm =
        widgets::button(area, "Confirm", "Confirm", {0.0f, -300.0f}, {360.0f, 120.0f},
                        [&panel] { panel.gotoNextLevel(); });
    confirm.object().setActive(false);
    panel.upgradeConfirm = &confirm.object();
}

}  // namespace

engine::Object& buildUpgradePanel(engine::Scene& scene) {
    engine::Object& root = widgets::canvas(scene, "UpgradePanel", panelSortOrder);
    widgets::fullPanel(root, "Shade", shade);
    root.addComponent<engine::AudioSource>("roulette_spin");
    auto& panel = root.addComponent<upgrade>();
    buildPrompt(root, panel);
    buildRoulette(root, panel);
    return root;
}

engine::Object& buildUpgradeList(engine::Scene& scene, const perkAssets& assets) {
    engine::Object& made = scene.createObject("UpgradeList");
    auto& list = made.addComponent<upgradeList>();
    list.tutorialUpgrades = assets.tutorialUpgrades;
    list.upgrades = assets.upgrades;
    return made;
}

}  // namespace game
