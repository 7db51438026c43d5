/*
 * Turns marked-up UTF-8 into styled runs of code points. Parser scans the bytes for tags it
 * understands, and the text between them is decoded and added in the style on top of a stack.
 * Opening tags push a style and matching closing tags pop it, while unrecognised ones are left in
 * the plain stretch. Decoding works alone too and replaces bad input instead of failing.
 */
#include "app/text/rich_text.h"

#include <charconv>

namespace app {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

struct Style {
    bool bold = false;
    std::optional<glm::vec4> colour;
};

std::optional<glm::vec4> parseHexColour(std::string_view hex) {
    if (hex.empty() || hex.front() != '#') return std::nullopt;
    hex.remove_prefix(1);
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    // Starting from ones leaves alpha at 1 when there are just six digits: #FF8000 gives 1, 0.502,
    // 0, 1.
    glm::vec4 colour{1.0f};
    for (size_t channel = 0; channel * 2 < hex.size(); ++channel) {
        unsigned value = 0;
        const char* first = hex.data() + channel * 2;
        auto [end, error] = std::from_chars(first, first + 2, value, 16);
        // Checking the end rejects pairs such as 1G, where parsing stops after one valid digit.
        if (error != std::errc() || end != first + 2) return std::nullopt;
        colour[static_cast<int>(channel)] = static_cast<float>(value) / 255.0f;
    }
    return colour;
}

enum class TagKind { bold, colour };

struct Tag {
    TagKind kind;
    bool closing = false;
    std::optional<glm::vec4> colour;
    // Bytes from '<' to '>' inclusive, which is how far the parser skips; 3 for <b>.
    size_t length = 0;
};

// Reads the tag starting at `at` when it is one that is understood here.
std::optional<Tag> readTag(std::string_view markup, size_t at) {
    size_t close = markup.find('>', at);
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view body = markup.substr(at + 1, close - at - 1);
    size_t length = close - at + 1;
    if (body == "b") return Tag{TagKind::bold, false, std::nullopt, length};
    if (body == "/b") return Tag{TagKind::bold, true, std::nullopt, length};
    if (body == "/color") return Tag{TagKind::colour, true, std::nullopt, length};
    if (body.starts_with("color=")) {
        auto colour = parseHexColour(body.substr(6));
        if (colour) return Tag{TagKind::colour, false, colour, length};
    }
    return std::nullopt;
}

class Parser {
  public:
    explicit Parser(std::string_view markup) : markup_(markup) {}

    std::vector<TextRun> run() {
        size_t plainStart = 0;
        size_t i = 0;
        while (i < markup_.size()) {
            std::optional<Tag> tag = markup_[i] == '<' ? readTag(markup_, i) : std::nullopt;
            // A closing tag that does not match the innermost open one stays in the text.
            if (!tag || (tag->closing && (open_.empty() || open_.back().kind != tag->kind))) {
                // Moving on by one byte instead of past the next '>' lets a real tag be found
                // later: in a<x<b> the first '<' stays as text and <b> still counts.
                ++i;
                continue;
            }
            appendPlain(markup_.substr(plainStart, i - plainStart));
            apply(*tag);
            i += tag->length;
            plainStart = i;
        }
        appendPlain(markup_.substr(plainStart));
        // Moves the result out, so a Parser is good for one run.
        return std::move(runs_);
    }

  private:
    // Each entry holds the complete style in force inside its tag, so popping it restores the
    // surrounding style without recomputing anything.
    struct Open {
        TagKind kind;
        Style style;
    };

    Style current() const { return open_.empty() ? Style{} : open_.back().style; }

    void apply(const Tag& tag) {
        if (tag.closing) {
            // run() has already checked that the stack is not empty and that its top has this
            // kind.
            open_.pop_back();
            return;
        }
        Style style = current();
        if (tag.kind == TagKind::bold) style.bold = true;
        if (tag.kind == TagKind::colour) style.colour = tag.colour;
        open_.push_back({tag.kind, style});
    }

    void appendPlain(std::string_view text) {
        if (text.empty()) return;
        Style style = current();
        // Joining equal neighbours keeps tags without effect from splitting text: a<b></b>b
        // becomes the single run "ab". Cutting at a tag cannot split a valid character, since
        // bytes of multi-byte sequences are 0x80 or above.
        if (!runs_.empty() && runs_.back().bold == style.bold &&
            runs_.back().colour == style.colour) {
            runs_.back().text += decodeUtf8(text);
            return;
        }
        runs_.push_back(TextRun{decodeUtf8(text), style.bold, style.colour});
    }

    std::string_view markup_;
    std::vector<Open> open_;
    std::vector<TextRun> runs_;
};

}  // namespace

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        }
        // The lead byte's high bits tell how many continuation bytes follow; -1 marks a byte that
        // cannot start a character.
        int extra = (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // The mask keeps the lead's payload: 5, 4 or 3 bits for 1, 2 or 3 extra bytes. E2 82 AC
        // goes from 0x2 through 0x82 to 0x20AC.
        char32_t code = lead & (0x3F >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            code = (code << 6) | (next & 0x3F);
        }
        // Smallest code that needs each length. Overlong forms fail here: C0 AF decodes to 0x2F,
        // below 0x80. Surrogates and codes above 0x10FFFF are refused as well.
        static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
        if (!valid || code < kSmallest[extra] || code > 0x10FFFF ||
            (code >= 0xD800 && code <= 0xDFFF)) {
            out.push_back(kReplacement);
            // Skipping just the lead means the bytes after it are examined afresh, so a valid
            // character following a broken sequence is kept.
            ++i;
            continue;
        }
        out.push_back(code);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

std::vector<TextRun> parseRichText(std::string_view markup) {
    return Parser(markup).run();
}

}  // namespace app
