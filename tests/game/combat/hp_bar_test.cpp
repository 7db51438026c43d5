/*
 * Checks the bar that shows health and magazine progress through sliders. Each bar is built from a
 * template under a shared canvas, and on waking it publishes its slider in gameManager as the
 * player's or the enemy's. Magazine updates pass a value, a range and a colour index, and the
 * tests read the outcome from the magazine slider and its fill image. Bad setups must be refused
 * with an exception.
 */
#include "game/combat/hp_bar.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/scene/runtime.h"
#include "engine/scene/template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "game/core/game_manager.h"

namespace game {
namespace {

class HPBarTest : public ::testing::Test {
  protected:
    // The published sliders are static and would outlive this test's runtime, so they are cleared
    // on both sides of each test.
    void SetUp() override { gameManager::reset(); }
    void TearDown() override { gameManager::reset(); }

    // A health-bar slider with its magazine bar and two element colours, built as a template
    // so that the designer values are set before it wakes.
    HPBar& makeBar(bool enemy) {
        const engine::Template recipe(
            enemy ? "enemyBar" : "playerBar", [enemy](engine::Object& bar) {
                // Must come before the HPBar, which refuses to be added to an object without a
                // slider.
                bar.addComponent<engine::ui::Slider>();
                engine::Object& magazine = bar.createChild("magazine");
                auto& magazineSlider = magazine.addComponent<engine::ui::Slider>();
                magazineSlider.fillImage =
                    &magazine.createChild("fill").addComponent<engine::ui::Image>();
                auto& made = bar.addComponent<HPBar>();
                // These values are set while the template is still being built, because the choice
                // between player and enemy slider has to be known when the bar wakes.
                made.isEnemySlider = enemy;
                made.magazineBar = &magazineSlider;
                made.elementalColors = {{1, 0, 0, 1}, {0, 0, 1, 1}};
            });
        engine::Object& made =
            runtime.scene().instantiate(recipe, {}, engine::kIdentity, &canvas());
        return *made.getComponent<HPBar>();
    }

    engine::Object& canvas() {
        // Made on first use and then kept, so two bars in one test share a canvas.
        if (!canvas_) {
            canvas_ = &runtime.scene().createObject("hud");
            canvas_->addComponent<engine::ui::Canvas>();
        }
        return *canvas_;
    }

    engine::Runtime runtime;
    engine::Object* canvas_ = nullptr;
};

TEST_F(HPBarTest, PublishesItsSliderAsThePlayersOrTheEnemysBar) {
    HPBar& player = makeBar(false);
    HPBar& enemy = makeBar(true);
    EXPECT_EQ(gameManager::playerHPSlider.get(),
              player.object().getComponent<engine::ui::Slider>());
    EXPECT_EQ(gameManager::enemyHPSlider.get(), enemy.object().getComponent<engine::ui::Slider>());
}

TEST_F(HPBarTest, MagazineProgressSetsTheRangeBeforeTheValueAndPaintsTheFill) {
    HPBar& bar = makeBar(false);
    bar.MagazineProgress(24, 0, 24, 0);
    engine::ui::Slider& magazine = *bar.magazineBar;
    EXPECT_FLOAT_EQ(magazine.value(), 24.0f);
    EXPECT_EQ(magazine.fillImage->color, (engine::Vec4{1, 0, 0, 1}));

    // From a full magazine straight to the start of a recharge: a value set before the range
    // would be clamped into the old one.
    bar.MagazineProgress(-3.0f, -3.0f, 0.0f, 1);
    // Had the value come first, -3 would have been clamped to 0 in the old range of 0 to 24. The
    // new range of -3 to 0 would then show a full bar where an empty one is due.
    EXPECT_FLOAT_EQ(magazine.minValue(), -3.0f);
    EXPECT_FLOAT_EQ(magazine.maxValue(), 0.0f);
    EXPECT_FLOAT_EQ(magazine.value(), -3.0f);
    EXPECT_FLOAT_EQ(magazine.normalizedValue(), 0.0f);
    EXPECT_EQ(magazine.fillImage->color, (engine::Vec4{0, 0, 1, 1}));

    // A recharge counts up from -3 to 0, so -0.75 is (-0.75 + 3) / 3 = 0.75 of the way.
    bar.MagazineProgress(-0.75f, -3.0f, 0.0f, 1);
    EXPECT_FLOAT_EQ(magazine.normalizedValue(), 0.75f);
}

TEST_F(HPBarTest, AColourIndexWithoutAColourIsRefusedByName) {
    HPBar& bar = makeBar(false);
    try {
        bar.MagazineProgress(1, 0, 2, 5);
        FAIL() << "colour 5 of two was accepted";
    } catch (const std::out_of_range& e) {
        // The message has to carry both the index and the object's name, which comes from the
        // template, so that a wrongly set up bar can be found.
        EXPECT_NE(std::string(e.what()).find("colour 5"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("playerBar"), std::string::npos) << e.what();
    }
}

TEST_F(HPBarTest, ABarWithoutASliderIsRefused) {
    engine::Object& lonely = runtime.scene().createObject("lonely");
    // The refusal comes from addComponent itself, before any progress is reported to the bar.
    EXPECT_THROW(lonely.addComponent<HPBar>(), std::logic_error);
}

}  // namespace
}  // namespace game
