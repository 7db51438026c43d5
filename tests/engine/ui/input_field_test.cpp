/*
 * Drives input fields through typing, editing, masking and focus. Two fields, one for an email and
 * one for a password, are built before each test, and text reaches them either through the driver,
 * by field name, or by direct calls. Both share the one focused field, which is held statically,
 * so focusing one lets go of the other.
 */
#include "engine/ui/input_field.h"
#include "engine/ui/ui_driver.h"

#include "log_capture.h"
#include "ui/ui_fixture.h"

namespace engine {
namespace {

class InputFieldTest : public engine::testing::UiTest {
  protected:
    // Text and placeholder are child boxes of the field's own box and are wired in before the
    // content type is set. The references handed out belong to the scene's objects.
    ui::InputField& field(const std::string& name, Vec2 position, ui::InputContentType type) {
        Object& made = box(name, position, {400, 60});
        made.addComponent<ui::Image>();
        Object& shown = box(name + " text", {0, 0}, {400, 60}, &made);
        Object& hint = box(name + " placeholder", {0, 0}, {400, 60}, &made);
        auto& input = made.addComponent<ui::InputField>();
        input.textComponent = shown.addComponent<ui::Text>();
        input.placeholder = hint.addComponent<ui::Text>("Enter text...");
        input.contentType = type;
        return input;
    }

    // The member initialisers call field() in declaration order, before the test body runs. The
    // email box spans y 400..460 and the password box 300..360, so the taps below can tell them
    // apart.
    ui::InputField& email = field("email", {100, 400}, ui::InputContentType::EmailAddress);
    ui::InputField& password = field("password", {100, 300}, ui::InputContentType::Password);
    ui::UiDriver driver{runtime};
};

TEST_F(InputFieldTest, APasswordIsNeverShownNorLogged) {
    const std::string secret = "hunter2-Sekret";
    std::vector<std::string> changes;
    std::string submitted;
    password.onValueChanged.add([&](const std::string& t) { changes.push_back(t); });
    password.onSubmit.add([&](const std::string& t) { submitted = t; });
    // Capture has to start before the typing, or the log checks would have nothing to look at.
    engine::testing::LogCapture log;

    driver.type("password", secret, true);
    EXPECT_EQ(password.text(), secret);
    EXPECT_EQ(submitted, secret);
    EXPECT_EQ(changes, (std::vector<std::string>{secret}));
    EXPECT_EQ(password.displayText(), std::string(secret.size(), '*'));
    EXPECT_EQ(password.textComponent->text(), std::string(secret.size(), '*'));
    EXPECT_EQ(driver.text("password"), std::string(secret.size(), '*'));
    EXPECT_FALSE(password.placeholder->enabled());
    // The byte 0xff cannot occur in UTF-8, so the text is refused with an exception.
    EXPECT_THROW(password.typeText("\xff"), std::invalid_argument);

    const std::string logged = log.text();
    // Without this check an empty log would pass the next one.
    EXPECT_NE(logged.find("\"password\""), std::string::npos) << "the typing was logged at all";
    EXPECT_EQ(logged.find("hunter2"), std::string::npos) << logged;
}

TEST_F(InputFieldTest, TypingEditingAndContentRules) {
    driver.type("email", "me @example.com");
    EXPECT_EQ(email.text(), "me@example.com");  // no white space in an email
    email.backspace();
    email.backspace();
    EXPECT_EQ(email.text(), "me@example.c");
    email.setText("");
    EXPECT_TRUE(email.placeholder->enabled());

    email.contentType = ui::InputContentType::IntegerNumber;
    email.typeText("-4a2-");
    // The leading minus and the digits stay; the letter and the second minus are dropped.
    EXPECT_EQ(email.text(), "-42");
    email.contentType = ui::InputContentType::Standard;
    email.characterLimit = 5;
    email.setText("héllo world");
    EXPECT_EQ(email.text(), "héllo");  // five characters, not five bytes
    // The é takes two bytes, so removing bytes instead of characters could leave half of one
    // behind.
    email.backspace();
    email.backspace();
    EXPECT_EQ(email.text(), "hél");
}

TEST_F(InputFieldTest, APressFocusesAFieldAndAPressElsewhereLetsGo) {
    tap({150, 420});
    EXPECT_TRUE(email.focused());
    EXPECT_EQ(ui::InputField::focusedField(), &email);
    tap({150, 320});
    EXPECT_FALSE(email.focused());
    EXPECT_TRUE(password.focused());
    // Both fields end at x = 500, so this press hits neither.
    tap({1000, 100});
    EXPECT_EQ(ui::InputField::focusedField(), nullptr);
    password.focus();
    password.object().setActive(false);
    EXPECT_EQ(ui::InputField::focusedField(), nullptr);
}

}  // namespace
}  // namespace engine
