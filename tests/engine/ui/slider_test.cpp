/*
 * Checks how a slider turns requests into a value, a normalised value and a fill amount. Setters,
 * dragging and range changes all end in the clamped value, which drives the linked image and, when
 * it has changed, the listeners. The fixture records each notification in heard, so tests can
 * check both what was told and what was kept quiet.
 */
#include "engine/ui/slider.h"

#include "ui/ui_fixture.h"

namespace engine {
namespace {

class SliderTest : public engine::testing::UiTest {
  protected:
    Object& bar = box("playerHP", {100, 100}, {400, 40});
    Object& fillObject = box("fill", {0, 0}, {400, 40}, &bar);
    ui::Image& fill = fillObject.addComponent<ui::Image>();
    ui::Slider& slider = bar.addComponent<ui::Slider>();
    std::vector<float> heard;

    // The image and the listener are attached before any value is set, so heard also holds changes
    // made during a test's setup; a test that counts them clears it first.
    SliderTest() {
        slider.fillImage = fill;
        slider.onValueChanged.add([this](float v) { heard.push_back(v); });
    }
};

TEST_F(SliderTest, ValuesAreClampedToTheRangeAndNormalised) {
    struct Case {
        float minimum, maximum, asked, value, normalised;
    };
    // Normalising is (value - minimum) / (maximum - minimum). It also works for a reversed range:
    // 30 in 100..0 gives -70 / -100 = 0.7. The empty range 5..5 gives 0 instead of dividing by
    // zero.
    const Case cases[] = {
        {0, 100, 50, 50, 0.5f},   {0, 100, 150, 100, 1.0f}, {0, 100, -5, 0, 0.0f},
        {20, 40, 25, 25, 0.25f},  {5, 5, 9, 5, 0.0f},       {100, 0, 30, 30, 0.7f},
        {100, 0, 130, 100, 0.0f},
    };
    for (const Case& c : cases) {
        slider.setMinValue(c.minimum);
        slider.setMaxValue(c.maximum);
        slider.setValue(c.asked);
        EXPECT_FLOAT_EQ(slider.value(), c.value)
            << c.minimum << ".." << c.maximum << " " << c.asked;
        EXPECT_FLOAT_EQ(slider.normalizedValue(), c.normalised)
            << c.minimum << ".." << c.maximum << " " << c.asked;
        EXPECT_FLOAT_EQ(fill.fillAmount(), clamp01(c.normalised));
    }
}

TEST_F(SliderTest, AHealthBarUpdateSetsTheMaximumThenTheValue) {
    slider.setMaxValue(120);
    slider.setValue(120);
    heard.clear();
    slider.setMaxValue(80);  // lowering the maximum pulls the value down with it
    EXPECT_FLOAT_EQ(slider.value(), 80);
    slider.setValue(60);
    slider.setValue(60);  // no change, no notification
    // The 80 comes from lowering the maximum and the 60 from the first of the two equal calls.
    EXPECT_EQ(heard, (std::vector<float>{80, 60}));
    EXPECT_FLOAT_EQ(fill.fillAmount(), 0.75f);
    EXPECT_EQ(fill.type, ui::ImageType::Filled);
    slider.setValueWithoutNotify(10);
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_THROW(slider.setValue(std::nanf("")), std::invalid_argument);
    EXPECT_THROW(slider.setMaxValue(INFINITY), std::invalid_argument);
    // The refused NaN and infinite maximum left the value as it was.
    EXPECT_FLOAT_EQ(slider.value(), 10);
}

TEST_F(SliderTest, WholeNumbersRoundTheValue) {
    slider.setMaxValue(10);
    slider.setWholeNumbers(true);
    slider.setValue(3.6f);
    EXPECT_FLOAT_EQ(slider.value(), 4);
    // 0.34 of 0..10 is 3.4, which rounds to 3.
    slider.setNormalizedValue(0.34f);
    EXPECT_FLOAT_EQ(slider.value(), 3);
}

TEST_F(SliderTest, DraggingSetsTheValueUnderThePointerWhenInteractable) {
    slider.setMaxValue(200);
    // The bar spans x 100..500, so (200 - 100) / 400 = 0.25, and a quarter of 200 is 50.
    runtime.input().scripted().setPointer(true, {200, 120});  // a quarter along
    runtime.step(0.02);
    EXPECT_FLOAT_EQ(slider.value(), 50);
    runtime.input().scripted().setPointer(true, {700, 120});  // past the end
    runtime.step(0.02);
    EXPECT_FLOAT_EQ(slider.value(), 200);
    runtime.input().scripted().setPointer(false, {700, 120});
    runtime.step(0.02);

    slider.setInteractable(false);  // a health bar
    // On an interactable slider this tap would set 25.
    tap({150, 120});
    EXPECT_FLOAT_EQ(slider.value(), 200);
}

}  // namespace
}  // namespace engine
