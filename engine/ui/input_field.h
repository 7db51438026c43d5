#pragma once
// InputField: a line of text entry. A press focuses it (one field of the process has the
// keyboard focus); typed text goes to the focused field, Return submits it. The field shows
// its text through its text component and shows the placeholder while empty.
//
// A password field shows one mask character per typed character and never shows or logs what
// was typed: displayText() is masked, and nothing in the UI layer writes the text anywhere.

#include "engine/scene/event.h"
#include "engine/ui/selectable.h"

#include <string>
#include <string_view>

namespace engine::ui {

class Text;

enum class InputContentType {
    Standard,
    Password,
    // No white space.
    EmailAddress,
    // Digits with an optional leading minus.
    IntegerNumber,
};

class InputField : public Selectable {
  public:
    Event<const std::string&> onValueChanged;
    // Return was pressed (or submit() called) with this text.
    Event<const std::string&> onSubmit;
    Ref<Text> textComponent;
    Ref<Text> placeholder;
    InputContentType contentType = InputContentType::Standard;
    // Most characters (code points) the field holds; 0: no limit.
    int characterLimit = 0;
    char maskCharacter = '*';

    const std::string& text() const { return text_; }
    // Replaces the text (cut to the limit; characters the content type refuses are dropped)
    // and raises onValueChanged when it changed.
    void setText(std::string_view text);
    void setTextWithoutNotify(std::string_view text);
    // What the field shows: the text, or the mask for a password.
    std::string displayText() const;

    // Appends typed UTF-8 text at the end, as the keyboard does. Throws std::invalid_argument
    // naming the field (not the text) when it is not valid UTF-8.
    void typeText(std::string_view utf8);
    // Deletes the last character.
    void backspace();
    // Raises onSubmit with the text and gives up the focus.
    void submit();

    void focus();
    void unfocus();
    bool focused() const;
    // The field that has the keyboard focus (nullptr: none).
    static InputField* focusedField();

    void awake() override;
    void onDisable() override;

  protected:
    void onPointerDown(Vec2 canvasPoint) override;

  private:
    void assign(std::string text, bool notify);
    // The part of `utf8` the field takes after the text `before`.
    std::string accepted(std::string_view utf8, std::string_view before) const;
    void show();

    std::string text_;
};

}  // namespace engine::ui
