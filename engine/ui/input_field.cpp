/*
 * Edits a line of text one code point at a time. Typed and assigned text is first filtered by
 * accepted(), and each edit then ends in assign(), which stores the text, refreshes the display
 * and raises the change event. Focus is a single slot shared by all fields, separate from the
 * text.
 */
#include "engine/ui/input_field.h"

#include "engine/scene/object.h"
#include "engine/ui/text.h"

#include <fmt/core.h>

#include <optional>
#include <stdexcept>
#include <vector>

namespace engine::ui {

namespace {

// The byte length of each code point; nothing when the text is not valid UTF-8.
std::optional<std::vector<std::size_t>> codePoints(std::string_view utf8) {
    std::vector<std::size_t> lengths;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte's top bits give the length: 0xC3 >> 5 is 6, so two bytes; 0 marks a byte
        // that cannot start a code point.
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x6  ? 2
                                   : (lead >> 4) == 0xE  ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 0;
        // The bounds test comes before the continuation bytes are read, so a sequence cut off at
        // the end is refused, not overrun.
        if (length == 0 || i + length > utf8.size()) return std::nullopt;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(utf8[i + k]) >> 6) != 0x2) return std::nullopt;
        }
        lengths.push_back(length);
        i += length;
    }
    return lengths;
}

bool isSpace(std::string_view codePoint) {
    return codePoint == " " || codePoint == "\t" || codePoint == "\n" || codePoint == "\r";
}

// Focusing another field overwrites this slot; the field that had it is not called.
Ref<InputField>& focusHolder() {
    static Ref<InputField> holder;
    return holder;
}

}  // namespace

// `before` matters only for the limit and the leading minus; setText() passes nothing because it
// replaces the whole text.
std::string InputField::accepted(std::string_view utf8, std::string_view before) const {
    const auto lengths = codePoints(utf8);
    if (!lengths)
        throw std::invalid_argument(
            fmt::format("input field \"{}\": typed text is not valid UTF-8", object().name()));
    const auto held = codePoints(before);
    std::size_t count = held ? held->size() : 0;
    std::string kept;
    std::size_t at = 0;
    for (const std::size_t length : *lengths) {
        const std::string_view point = utf8.substr(at, length);
        at += length;
        // Only kept characters count: with limit 5, "abcd" held and "xyz" typed, just "x" is
        // taken.
        if (characterLimit > 0 && count >= static_cast<std::size_t>(characterLimit)) break;
        if (point == "\n" || point == "\r") continue;
        if (contentType == InputContentType::EmailAddress && isSpace(point)) continue;
        if (contentType == InputContentType::IntegerNumber) {
            const bool digit = point.size() == 1 && point[0] >= '0' && point[0] <= '9';
            // Tests what was kept, not the input position, so "a-5" becomes "-5" while "5-"
            // becomes "5".
            const bool leadingMinus = point == "-" && before.empty() && kept.empty();
            if (!digit && !leadingMinus) continue;
        }
        kept += point;
        ++count;
    }
    return kept;
}

void InputField::assign(std::string text, bool notify) {
    // Unchanged text returns early: no refresh and no event.
    if (text == text_) return;
    text_ = std::move(text);
    // Refreshes before raising, so handlers find the display up to date.
    show();
    if (notify) onValueChanged.raise(text_);
}

void InputField::setText(std::string_view text) {
    assign(accepted(text, {}), true);
}

void InputField::setTextWithoutNotify(std::string_view text) {
    assign(accepted(text, {}), false);
}

std::string InputField::displayText() const {
    if (contentType != InputContentType::Password) return text_;
    const auto lengths = codePoints(text_);
    // One mask character per code point, so a two-byte letter shows as one.
    return std::string(lengths ? lengths->size() : 0, maskCharacter);
}

void InputField::typeText(std::string_view utf8) {
    assign(text_ + accepted(utf8, text_), true);
}

void InputField::backspace() {
    const auto lengths = codePoints(text_);
    if (!lengths || lengths->empty()) return;
    // Removes all bytes of the last code point, which keeps the rest whole UTF-8.
    assign(text_.substr(0, text_.size() - lengths->back()), true);
}

void InputField::submit() {
    // Focus goes first, so a handler that focuses a field is not undone afterwards.
    unfocus();
    onSubmit.raise(text_);
}

void InputField::focus() {
    if (usable()) focusHolder() = this;
}

void InputField::unfocus() {
    // Only the holder clears the slot; otherwise disabling one field would take the focus from
    // another.
    if (focused()) focusHolder().reset();
}

bool InputField::focused() const {
    return focusHolder().get() == this;
}

InputField* InputField::focusedField() {
    return focusHolder().get();
}

void InputField::show() {
    if (textComponent) {
        // Rich text is switched off so that a typed "<b>" shows as typed.
        textComponent->richText = false;
        textComponent->setText(displayText());
    }
    if (placeholder) placeholder->setEnabled(text_.empty());
}

void InputField::onPointerDown(Vec2 canvasPoint) {
    (void)canvasPoint;
    focus();
}

void InputField::awake() {
    Selectable::awake();
    show();
}

void InputField::onDisable() {
    Selectable::onDisable();
    unfocus();
}

}  // namespace engine::ui
