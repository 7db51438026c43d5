/*
 * Builds JSON text by appending to one string as the caller opens containers, writes keys and
 * values, and closes them. filled_ holds one character for each open container, '0' while it is
 * empty and '1' once it has a member, and after_key_ marks a key still waiting for its value.
 * separate uses both to decide on a comma before anything new is written. Keys and texts go
 * through string, which escapes them and throws on malformed UTF-8.
 */
#include "server/core/json_writer.h"

#include <charconv>
#include <stdexcept>
#include <utility>

namespace server {
namespace {

// Room for a whole answer of the read routes, so that it is not copied as it grows.
constexpr std::size_t expected_answer_bytes = 512;

// The length of the well-formed UTF-8 sequence that starts at `at`, 0 when it is not one
// (overlong forms, surrogates and code points past U+10FFFF are not).
std::size_t sequence_length(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t index) { return static_cast<unsigned char>(text[index]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    // The range allowed for the second byte, narrowed below for certain lead bytes: E0 80 is
    // refused as overlong, ED A0 as the start of a surrogate, F4 90 as past U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // The length test comes first, so that a sequence cut off at the end of the text is not read
    // past that end.
    if (at + length > text.size() || byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (std::size_t next = 2; next < length; ++next) {
        if ((byte(at + next) & 0xC0) != 0x80) return 0;
    }
    return length;
}

// The escape of a byte that a JSON string cannot hold as it is: a quote, a backslash or a
// control character.
std::string_view escape_of(unsigned char byte, char (&spelled)[7]) {
    switch (byte) {
        case '"':
            return "\\\"";
        case '\\':
            return "\\\\";
        case '\b':
            return "\\b";
        case '\f':
            return "\\f";
        case '\n':
            return "\\n";
        case '\r':
            return "\\r";
        case '\t':
            return "\\t";
        default:
            break;
    }
    constexpr std::string_view digits = "0123456789abcdef";
    spelled[0] = '\\';
    spelled[1] = 'u';
    spelled[2] = '0';
    spelled[3] = '0';
    spelled[4] = digits[byte >> 4];
    spelled[5] = digits[byte & 0xF];
    spelled[6] = '\0';
    return {spelled, 6};
}

}  // namespace

JsonWriter::JsonWriter() {
    text_.reserve(expected_answer_bytes);
}

// In [1,2] the first value finds '0' and sets '1'; the second finds '1' and writes the comma. A
// value after a key gets no comma, since the key already went through here, and the outermost
// value has no container to mark.
void JsonWriter::separate() {
    if (after_key_) {
        after_key_ = false;
        return;
    }
    if (filled_.empty()) return;
    if (filled_.back() == '1') text_ += ',';
    filled_.back() = '1';
}

JsonWriter& JsonWriter::begin_object() {
    separate();
    text_ += '{';
    filled_.push_back('0');
    return *this;
}

JsonWriter& JsonWriter::begin_array() {
    separate();
    text_ += '[';
    filled_.push_back('0');
    return *this;
}

void JsonWriter::close(char bracket) {
    if (filled_.empty() || after_key_) {
        throw std::logic_error(std::string("JSON writer: '") + bracket +
                               "' closes nothing, or follows a key without a value");
    }
    filled_.pop_back();
    text_ += bracket;
}

JsonWriter& JsonWriter::end_object() {
    close('}');
    return *this;
}

JsonWriter& JsonWriter::end_array() {
    close(']');
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
    separate();
    string(name);
    text_ += ':';
    // Set after separate has run for the key itself; set earlier, it would swallow the comma ahead
    // of the key.
    after_key_ = true;
    return *this;
}

JsonWriter& JsonWriter::value(std::string_view text) {
    separate();
    string(text);
    return *this;
}

JsonWriter& JsonWriter::value(std::int64_t number) {
    separate();
    // The longest int64, -9223372036854775808, takes 20 characters, so to_chars has room for any
    // value.
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, number);
    text_.append(digits, written.ptr);
    return *this;
}

void JsonWriter::string(std::string_view text) {
    text_ += '"';
    // Start of the run not yet copied, so that stretches without escapes are appended whole. For
    // a"b the run a is copied, then the escape, and the tail b after the loop.
    std::size_t plain_from = 0;
    std::size_t at = 0;
    char spelled[7];
    while (at < text.size()) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte >= 0x20 && byte < 0x80 && byte != '"' && byte != '\\') {
            ++at;
            continue;
        }
        if (byte >= 0x80) {
            const std::size_t length = sequence_length(text, at);
            if (length == 0) {
                throw std::invalid_argument("text for a JSON answer is not UTF-8 at byte " +
                                            std::to_string(at) + " of " +
                                            std::to_string(text.size()));
            }
            at += length;
            continue;
        }
        const std::string_view escape = escape_of(byte, spelled);
        text_.append(text.substr(plain_from, at - plain_from));
        text_.append(escape);
        plain_from = ++at;
    }
    text_.append(text.substr(plain_from));
    text_ += '"';
}

}  // namespace server
