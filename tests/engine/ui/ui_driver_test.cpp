/*
 * Drives UI widgets by name or path and checks both the effects and the refusals. The fixture
 * builds one login panel on the headless canvas, and the tests act on it through the driver or
 * through a scripted tap. Refusals arrive as std::logic_error, whose text must name the reason.
 * The click counter shows whether a handler really ran.
 */
#include "engine/ui/ui_driver.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"

#include "ui/ui_fixture.h"

#include <functional>

namespace engine {
namespace {

class UiDriverTest : public engine::testing::UiTest {
  protected:
    // Serves the tap point test, where the action is the same for each row. The refusal test
    // declares its own Case with an extra act, which hides this one.
    struct Case {
        const char* what;
        std::function<void()> setUp;
        const char* mentions;
    };

    ui::UiDriver driver{runtime};
    int logins = 0;
    Object& panel = box("loginPanel", {0, 0}, {600, 400});
    ui::Button& login = button("LOGIN", {0, 0}, {200, 80}, logins, &panel);
    Object& status = box("status", {0, 300}, {600, 60}, &panel);
    ui::Toggle& bloom = box("Bloom", {300, 0}, {80, 80}, &panel).addComponent<ui::Toggle>();
    ui::Slider& volume = box("Volume", {300, 100}, {200, 30}, &panel).addComponent<ui::Slider>();

    UiDriverTest() { status.addComponent<ui::Text>("<b>you're now connected!</b>"); }
};

TEST_F(UiDriverTest, WorksWidgetsByNameOrPath) {
    driver.click("LOGIN");
    driver.click("loginPanel/LOGIN");
    EXPECT_EQ(logins, 2);
    EXPECT_EQ(driver.text("status"), "you're now connected!");
    EXPECT_EQ(driver.text("loginPanel"), "you're now connected!");  // the first label below
    driver.setToggle("Bloom", true);
    EXPECT_TRUE(driver.isOn("Bloom"));
    driver.setSlider("Volume", 0.25f);
    EXPECT_FLOAT_EQ(driver.sliderValue("Volume"), 0.25f);
    EXPECT_TRUE(driver.visible("status"));
}

TEST_F(UiDriverTest, ActionsAPlayerCouldNotDoAreRefusedWithTheReason) {
    struct Case {
        const char* what;
        std::function<void()> setUp;
        std::function<void()> act;
        const char* mentions;
    };
    const Case cases[] = {
        {"missing", [] {}, [&] { driver.click("REGISTER"); }, "no active UI object \"REGISTER\""},
        {"no button", [] {}, [&] { driver.click("status"); }, "\"status\" has no button"},
        {"hidden", [&] { panel.setActive(false); }, [&] { driver.click("LOGIN"); }, "\"LOGIN\""},
        {"not interactable", [&] { login.setInteractable(false); }, [&] { driver.click("LOGIN"); },
         "not interactable"},
        {"group keeps it on",
         [&] {
             // The group stays on the panel after this row, and the loop does not undo it, so the
             // row belongs at the end of the table.
             auto& group = panel.addComponent<ui::ToggleGroup>();
             bloom.setGroup(&group);
             bloom.setIsOn(true);
         },
         [&] { driver.setToggle("Bloom", false); }, "cannot be switched off"},
    };
    for (const Case& c : cases) {
        // Undoes the hidden panel and the disabled button of earlier rows, so that each refusal
        // has its own cause.
        panel.setActive(true);
        login.setInteractable(true);
        c.setUp();
        try {
            c.act();
            ADD_FAILURE() << c.what << ": allowed";
        } catch (const std::logic_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos)
                << c.what << ": " << e.what();
        }
    }
    // A refused click must not reach the handler either, so throwing after the click would still
    // fail here.
    EXPECT_EQ(logins, 0);
}

// A click between frames that loads a scene (as a menu's Play button does) runs all of the
// button's handlers first; the scene is replaced once the click is over, not under it.
TEST_F(UiDriverTest, AClickThatLoadsASceneFinishesBeforeTheSceneIsReplaced) {
    runtime.registerScene(1, [](Scene& next) { next.createObject("NextScreen"); });
    login.onClick.add([&] { runtime.loadScene(1); });
    // The fixture's own handler adds 1 and this one adds 10, so 11 proves that the handlers after
    // the load request ran as well.
    login.onClick.add([&] { logins += 10; });  // after the load was asked for
    driver.click("LOGIN");
    EXPECT_EQ(logins, 11);
    EXPECT_EQ(runtime.scene().buildIndex(), 1);
    // The checks go by name, because the login button belonged to the scene that has been
    // replaced.
    EXPECT_TRUE(driver.visible("NextScreen"));
    EXPECT_FALSE(driver.visible("LOGIN"));
    EXPECT_EQ(runtime.pendingSceneLoad(), std::nullopt);
}

TEST_F(UiDriverTest, ATapAtAWidgetsTapPointWorksIt) {
    // LOGIN starts at (0, 0) and is 200 by 80, so its middle is (100, 40), in pixels as well as
    // canvas units.
    const Vec2 point = driver.tapPoint("loginPanel/LOGIN");
    EXPECT_EQ(point, Vec2(100.0f, 40.0f)) << "the middle of the button";
    EXPECT_TRUE(tap(point));
    EXPECT_EQ(logins, 1);
}

TEST_F(UiDriverTest, NoTapPointWhereAPlayerCouldNotPress) {
    int covers = 0;
    const Case cases[] = {
        {"not interactable", [&] { login.setInteractable(false); }, "not interactable"},
        {"covered",
         [&] {
             // Spans x 50 to 350 and y 0 to 100, so it lies over LOGIN's middle at (100, 40). It
             // is made after the panel and directly under the screen, which puts it in front.
             button("Popup", {50, 0}, {300, 100}, covers);
         },
         "\"LOGIN\" is covered by \"Popup\""},
        {"draws nothing", [&] { login.object().getComponent<ui::Image>()->setEnabled(false); },
         "\"LOGIN\" draws nothing on the screen to press"},
    };
    for (const Case& c : cases) {
        c.setUp();
        try {
            driver.tapPoint("LOGIN");
            ADD_FAILURE() << c.what << ": a tap point was given";
        } catch (const std::logic_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos)
                << c.what << ": " << e.what();
        }
        // Only this flag is restored. Popup still covers LOGIN in the last row, so that row also
        // shows that drawing nothing is reported ahead of being covered.
        login.setInteractable(true);
    }
}

}  // namespace
}  // namespace engine
