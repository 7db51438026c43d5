/*
 * Builds the combat screen: one canvas with both health bars, the reload notice, the run's money
 * and score, and the damage numbers. buildCombatHud finds the attack button, has buildHudPieces
 * make the canvas in the shipped player's colours, and then lays the fire ring over the button.
 * The health bars go through templates, while the other pieces are made directly on the canvas.
 * One set of six element colours serves both the bars and the damage numbers. The returned
 * hudPieces refers to the parts but leaves out the ring.
 */
#include "game/content/hud_pieces.h"

#include <stdexcept>
#include <string>

#include "engine/scene/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/slider_value_label.h"
#include "engine/ui/text.h"
#include "engine/ui/touch_only_canvas.h"
#include "game/combat/hit_feedback.h"
#include "game/combat/hp_bar.h"
#include "game/combat/shoot_button_fill.h"
#include "game/combat/shooting.h"
#include "game/content/currency_screens.h"
#include "game/content/menu_widgets.h"
#include "game/content/player_data.h"
#include "game/content/player_template.h"
#include "game/presentation/blinking.h"
#include "game/run/run_score_label.h"

namespace game {
namespace {

using engine::Vec2;
using engine::Vec4;

const Vec4 trackColour{0.05f, 0.06f, 0.09f, 0.75f};
const Vec4 healthColour{0.85f, 0.2f, 0.22f, 1.0f};

// A horizontal bar: a dark track and a fill image that shows the slider's normalised value.
engine::ui::Slider& addBar(engine::Object& holder, Vec2 position, Vec2 size, Vec4 fillColour) {
    holder.addComponent<engine::ui::RectTransform>().anchorAt(Vec2{0.5f}, size, position);
    holder.addComponent<engine::ui::Image>().color = trackColour;
    engine::Object& fill = holder.createChild("Fill");
    // Covers the whole track, so a full slider leaves none of the track visible.
    fill.addComponent<engine::ui::RectTransform>().stretch();
    auto& fillImage = fill.addComponent<engine::ui::Image>();
    fillImage.color = fillColour;
    fillImage.raycastTarget = false;
    auto& slider = holder.addComponent<engine::ui::Slider>();
    slider.fillImage = &fillImage;
    // The bar only displays a value, so the player must not be able to drag it.
    slider.setInteractable(false);
    return slider;
}

// A health bar built as a template, so that its designer values are set before it wakes and
// publishes itself.
engine::Template healthBar(bool enemy, const std::array<Vec4, 6>& colours) {
    // The captures are copies because the returned template keeps the function after this call has
    // ended; a captured reference to the parameters would dangle.
    return engine::Template(
        enemy ? "enemyHealthBar" : "playerHealthBar", [enemy, colours](engine::Object& root) {
            const Vec2 size = enemy ? Vec2{700.0f, 30.0f} : Vec2{600.0f, 38.0f};
            const Vec2 position = enemy ? Vec2{0.0f, 470.0f} : Vec2{0.0f, -430.0f};
            addBar(root, position, size, healthColour);
            auto& bar = root.addComponent<HPBar>();
            bar.isEnemySlider = enemy;
            bar.elementalColors.assign(colours.begin(), colours.end());
            if (enemy) {
                // The labels clear the 30 unit bar on both sides. The name's lower edge is at 40 -
                // 22 = 18, 3 above the bar's edge at 15, and the description's upper edge is at
                // -38 + 18 = -20, 5 below the edge at -15.
                bar.enemyName =
                    &menuWidgets::label(root, "enemyName", "", {0.0f, 40.0f}, {700.0f, 44.0f}, 34);
                bar.enemyDescription = &menuWidgets::label(root, "enemyDescription", "",
                                                           {0.0f, -38.0f}, {700.0f, 36.0f}, 24);
            } else {
                auto& numbers = menuWidgets::label(root, "Numbers", "", {0.0f, 0.0f},
                                                   {560.0f, 38.0f}, menuWidgets::look::smallSize);
                auto& shown = root.addComponent<engine::ui::SliderValueLabel>();
                // Dereferences the slider that addBar put on the root, so addBar has to run first.
                shown.slider = *root.getComponent<engine::ui::Slider>();
                shown.label = numbers;
                // Needs an object of its own, since addBar adds a rect, an image and a slider to
                // its holder and the root already has them. Its upper edge lies at -30 + 6 = -24,
                // 5 units below the health bar's edge at -19.
                engine::Object& magazine = root.createChild("magazineBar");
                bar.magazineBar = &addBar(magazine, {0.0f, -30.0f}, {600.0f, 12.0f}, colours[0]);
            }
        });
}

// The run's score beside its money in the top right corner.
void addRunScore(engine::Object& canvas) {
    canvas.addComponent<runScoreLabel>().score =
        menuWidgets::counterCell(canvas, "RunScore", "Score", {524.0f, 470.0f});
}

// Floating damage numbers over the 3D view: a fixed set of hidden labels placed by pixel.
void addHitFeedback(engine::Object& canvas, const std::array<Vec4, 6>& colours) {
    constexpr int numberCount = 16;
    engine::Object& layer = canvas.createChild("HitNumbers");
    layer.addComponent<engine::ui::RectTransform>().stretch();
    auto& feedback = layer.addComponent<hitFeedback>();
    // The object passed in must already carry a Canvas, as the result is dereferenced unchecked.
    feedback.canvas = *canvas.getComponent<engine::ui::Canvas>();
    feedback.elementColours.assign(colours.begin(), colours.end());
    for (int i = 0; i < numberCount; ++i) {
        engine::Object& made = layer.createChild("Number" + std::to_string(i));
        // Anchored to the lower left corner, so a label's position counts from there.
        made.addComponent<engine::ui::RectTransform>().anchorAt(Vec2{0.0f}, {240.0f, 64.0f});
        auto& text = made.addComponent<engine::ui::Text>();
        text.alignment = engine::ui::TextAlignment::MiddleCenter;
        text.raycastTarget = false;
        // Every label starts inactive, so none shows before the feedback uses it.
        made.setActive(false);
        feedback.labels.emplace_back(text);
    }
}

}  // namespace

hudPieces buildHudPieces(engine::Scene& scene, const std::array<Vec4, 6>& elementColours) {
    hudPieces hud;
    engine::Object& canvas = menuWidgets::canvas(scene, "combatHud", 1);
    hud.canvas = &canvas;
    hud.playerBar =
        scene.instantiate(healthBar(false, elementColours), {}, engine::kIdentity, &canvas)
            .getComponent<HPBar>();
    hud.enemyBar =
        scene.instantiate(healthBar(true, elementColours), {}, engine::kIdentity, &canvas)
            .getComponent<HPBar>();
    engine::ui::Text& notice =
        menuWidgets::label(canvas, std::string(shooting::reloadingNoticeName), "<b>RELOADING</b>",
                           {0.0f, -370.0f}, {600.0f, 50.0f}, 36);
    // The notice blinks whenever it is active; it starts inactive, and the object is handed out so
    // that it can be switched as a whole.
    notice.object().addComponent<Blinking>();
    notice.object().setActive(false);
    hud.reloadingText = &notice.object();
    buildRunMoneyLabel(canvas);
    addRunScore(canvas);
    addHitFeedback(canvas, elementColours);
    return hud;
}

shootButtonFill& addFireButtonFill(engine::Object& touchControlsRoot,
                                   engine::Object& attackButton) {
    // The ring is drawn by the canvas on the touch-controls root, so a button outside that tree is
    // refused before anything is added.
    if (!attackButton.transform().isChildOf(touchControlsRoot.transform())) {
        throw std::invalid_argument("attack button '" + attackButton.name() +
                                    "' is not under the touch controls '" +
                                    touchControlsRoot.name() + "'");
    }
    // A canvas that is already there keeps its own settings. A new one gets order 2, one above the
    // combat HUD's 1.
    if (!touchControlsRoot.getComponent<engine::ui::Canvas>()) {
        auto& canvas = touchControlsRoot.addComponent<engine::ui::Canvas>();
        canvas.referenceResolution = {1920.0f, 1080.0f};
        canvas.sortOrder = 2;
        // The app draws its touch controls only once a touch has been seen; so does the fill.
        touchControlsRoot.addComponent<engine::ui::TouchOnlyCanvas>();
    }
    // Where the app draws its attack button: 0.2 of the screen's short side in from the lower
    // right corner, 0.11 of it in radius (1080 canvas units on the reference screen).
    auto& place = attackButton.addComponent<engine::ui::RectTransform>();
    // The ring's centre lies 0.2 * 1080 = 216 units in from both edges. The drawn button is 2 *
    // 118.8 = 237.6 across and the ring 259.2, so the ring shows 10.8 units beyond it all round.
    place.anchorAt({1.0f, 0.0f}, Vec2{0.24f * 1080.0f}, {-0.2f * 1080.0f, 0.2f * 1080.0f});
    // A centred pivot makes the offset above place the ring's middle rather than one of its
    // corners.
    place.pivot = Vec2{0.5f};
    auto& ring = attackButton.addComponent<engine::ui::Image>("ui_fire");
    ring.type = engine::ui::ImageType::Filled;
    ring.fillMethod = engine::ui::FillMethod::Radial360;
    ring.fillOrigin = engine::ui::FillOrigin::Top;
    // The ring lies over the button and must not take the touches meant for it.
    ring.raycastTarget = false;
    return attackButton.addComponent<shootButtonFill>();
}

hudPieces buildCombatHud(engine::Scene& scene, engine::Object& touchControlsRoot) {
    // Looked up before anything is built, so a missing button throws without leaving a half-made
    // HUD in the scene.
    engine::Transform* attack = touchControlsRoot.transform().find("AttackButton");
    if (!attack) {
        throw std::invalid_argument("touch controls '" + touchControlsRoot.name() +
                                    "' have no AttackButton for the fire-button fill");
    }
    hudPieces hud = buildHudPieces(scene, playerTemplate::shipped().data().elementColours);
    addFireButtonFill(touchControlsRoot, attack->object());
    return hud;
}

}  // namespace game
