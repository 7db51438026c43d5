#pragma once
// Rich text of labels: <b>...</b> marks bold stretches (they may nest). Anything else that
// looks like a tag, and a closing tag without an opening one, is ordinary text, so a label
// never loses characters. An opening tag that is never closed makes the rest bold.

#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

struct TextRun {
    std::string text;  // UTF-8
    bool bold = false;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// The stretches of the marked-up text in order; neighbouring stretches differ in style.
std::vector<TextRun> parseRichText(std::string_view markup);
// The text as a reader sees it: the markup without its tags.
std::string stripRichText(std::string_view markup);

}  // namespace engine::ui
