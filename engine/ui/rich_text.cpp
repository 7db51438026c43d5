/*
 * Splits marked-up text into bold and plain runs in one pass, counting nesting depth; stripping
 * joins those same runs, so both agree on what is a tag.
 */
#include "engine/ui/rich_text.h"

namespace engine::ui {

std::vector<TextRun> parseRichText(std::string_view markup) {
    constexpr std::string_view kOpen = "<b>";
    constexpr std::string_view kClose = "</b>";
    std::vector<TextRun> runs;
    int depth = 0;
    std::string current;
    // Must run before depth changes, since the pending text takes its style from the old depth.
    // Equal neighbours merge: "<b>a</b><b>b</b>" gives one bold run "ab".
    auto flush = [&] {
        if (current.empty()) return;
        const bool bold = depth > 0;
        if (!runs.empty() && runs.back().bold == bold) {
            runs.back().text += current;
        } else {
            runs.push_back({current, bold});
        }
        current.clear();
    };
    std::size_t i = 0;
    while (i < markup.size()) {
        if (markup.substr(i, kOpen.size()) == kOpen) {
            flush();
            ++depth;
            i += kOpen.size();
        } else if (depth > 0 && markup.substr(i, kClose.size()) == kClose) {
            flush();
            --depth;
            i += kClose.size();
        } else {
            current += markup[i];
            ++i;
        }
    }
    flush();
    return runs;
}

std::string stripRichText(std::string_view markup) {
    std::string plain;
    for (const TextRun& run : parseRichText(markup))
        plain += run.text;
    return plain;
}

}  // namespace engine::ui
