/*
 * Builds the perk roulette's user interface and the object that holds its perk lists. The upgrade
 * behaviour on the canvas root is the centre: the prompt and the roulette area fill its pointers,
 * and their buttons call back into it. A click on a slot goes to the behaviour first and then to
 * rouletteLabels, which holds the names and frames for the same slot numbers. Both areas are built
 * after the behaviour because their click handlers capture it.
 */
#include "game/content/upgrade_panel.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/content/menu_widgets.h"
#include "game/content/perk_assets.h"
#include "game/progression/roulette_labels.h"
#include "game/progression/upgrade.h"
#include "game/progression/upgrade_list_behaviour.h"

namespace game {
namespace {

namespace widgets = menuWidgets;
namespace look = widgets::look;

const engine::Vec4 slotColour{1.0f, 1.0f, 1.0f, 1.0f};
constexpr float slotSize = 260.0f;
constexpr float slotSpacing = 380.0f;
constexpr float slotY = 150.0f;
// Shown in the slots until the first spin draws their perks.
constexpr const char* unknownPerkSprite = "perk_unknown";
// Above the touch controls and the level's own screens.
constexpr int panelSortOrder = 20;

// The handlers capture the behaviour by reference, so it has to outlive both buttons.
void buildPrompt(engine::Object& root, upgrade& panel) {
    engine::Object& area =
        widgets::panel(root, "Prompt", {0.0f, 0.0f}, {900.0f, 520.0f}, look::panel);
    panel.prompt = &area;
    panel.promptLevelText =
        &widgets::label(area, "LevelText", "", {0.0f, 140.0f}, {800.0f, 110.0f}, look::titleSize);
    widgets::button(area, "Proceed", "Go on", {-200.0f, -130.0f}, {320.0f, 120.0f},
                    [&panel] { panel.proceed(); });
    widgets::button(area, "NotYet", "Not yet", {200.0f, -130.0f}, {320.0f, 120.0f},
                    [&panel] { panel.notYet(); });
}

void buildRoulette(engine::Object& root, upgrade& panel) {
    engine::Object& area =
        widgets::panel(root, "Roulette", {0.0f, 0.0f}, {1300.0f, 860.0f}, look::panel);
    panel.panel = &area;
    auto& labels = area.addComponent<rouletteLabels>();
    // The labels component sits on the roulette area, not on the root with the behaviour, so it
    // needs this link to reach it.
    labels.roulette = panel;
    for (int32_t slot = 0; slot < upgrade::slotCount; ++slot) {
        // Slots 0, 1 and 2 land at x = -380, 0 and 380. The subtracted 1 centres the row for three
        // slots only, so another slotCount needs another offset.
        const float x = (static_cast<float>(slot) - 1.0f) * slotSpacing;
        const auto index = static_cast<size_t>(slot);
        // The frame is 288 units wide around a 260-unit slot with the same centre, which leaves a
        // rim of 14 units on each side.
        engine::Object& frame = widgets::panel(area, "Frame" + std::to_string(slot), {x, slotY},
                                               engine::Vec2{slotSize + 28.0f}, look::accent);
        // Without this the frame could take clicks meant for the slot.
        frame.getComponent<engine::ui::Image>()->raycastTarget = false;
        frame.setActive(false);
        labels.frames[index] = &frame;
        engine::Object& made = widgets::panel(area, "Slot" + std::to_string(slot), {x, slotY},
                                              {slotSize, slotSize}, slotColour);
        made.getComponent<engine::ui::Image>()->sprite = unknownPerkSprite;
        // The slot number is captured by value because the loop variable changes. The two
        // components are captured by reference and must stay alive as long as the button does.
        made.addComponent<engine::ui::Button>().onClick.add([&panel, &labels, slot] {
            panel.selectSlot(slot);
            labels.choose(slot);
        });
        // Appended in loop order, so an image's index equals the number passed to selectSlot.
        panel.slotImages.emplace_back(made.getComponent<engine::ui::Image>());
        // The name is centred at y = 150 - 130 - 50 = -30, below the slot. A width of 360 at a
        // spacing of 380 keeps 20 units between neighbouring names.
        labels.names[index] = &widgets::label(area, "Name" + std::to_string(slot), "",
                                              {x, slotY - slotSize * 0.5f - 50.0f},
                                              {slotSpacing - 20.0f, 76.0f}, look::smallSize);
    }
    engine::Object& arrow =
        widgets::panel(area, "Arrow", {0.0f, 370.0f}, {80.0f, 80.0f}, slotColour);
    arrow.getComponent<engine::ui::Image>()->sprite = "ui_arrow";
    panel.floatingArrowUI = &arrow;
    panel.description = &widgets::label(area, "Description", "Choose a perk", {0.0f, -170.0f},
                                        {1200.0f, 120.0f}, look::bodySize);
    engine::ui::Button& confirm =
        widgets::button(area, "Confirm", "Confirm", {0.0f, -330.0f}, {360.0f, 110.0f},
                        [&panel] { panel.gotoNextLevel(); });
    // Confirm starts hidden; the behaviour gets its object below so that it can be shown later.
    confirm.object().setActive(false);
    panel.upgradeConfirm = &confirm.object();
}

}  // namespace

engine::Object& buildUpgradePanel(engine::Scene& scene) {
    engine::Object& root = widgets::canvas(scene, "UpgradePanel", panelSortOrder);
    widgets::fullPanel(root, "Shade", look::backdrop);
    root.addComponent<engine::AudioSource>("roulette_spin");
    auto& panel = root.addComponent<upgrade>();
    buildPrompt(root, panel);
    buildRoulette(root, panel);
    return root;
}

engine::Object& buildUpgradeList(engine::Scene& scene, const perkAssets& assets) {
    engine::Object& made = scene.createObject("UpgradeList");
    auto& list = made.addComponent<upgradeList>();
    // The list's start fills the pools from these two fields, so they are set before the object is
    // returned.
    list.tutorialUpgrades = assets.tutorialUpgrades;
    list.upgrades = assets.upgrades;
    return made;
}

}  // namespace game
