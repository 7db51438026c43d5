/*
 * Measures what the UI would draw at one window size and turns each broken layout rule into a line
 * of text. problems() takes the draw list in drawing order and makes one pass over it: buttons are
 * judged at once, image rectangles are stored by object, and each text is reduced to the rectangle
 * its glyphs fill. Texts hidden under later images are then dropped, and the rest are compared
 * with each other and with the panel behind them. So button messages come first, then those for
 * texts in drawing order. The window size is set on the UI system itself and stays set after the
 * call.
 */
#include "screen_layout.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "app/text/text_renderer.h"
#include "app/ui/ui_drawer.h"
#include "engine/scene/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace app::testing {
namespace {

using engine::ui::Rect;

// A pixel of slack for rounding in the layout and the glyph metrics.
constexpr float kSlack = 1.0f;

// Walks up from the object and prepends each parent's name, so a label two levels down reads
// "Screen/Panel/Long".
std::string pathOf(const engine::Object& object) {
    std::string path = object.name();
    for (const engine::Transform* up = object.transform().parent(); up; up = up->parent())
        path = up->object().name() + "/" + path;
    return path;
}

// The slack widens the outer rectangle on each side: in a window 1280 wide, a right edge at 1281
// still passes and one at 1282 does not.
bool inside(const Rect& inner, const Rect& outer) {
    return inner.min.x >= outer.min.x - kSlack && inner.min.y >= outer.min.y - kSlack &&
           inner.max().x <= outer.max().x + kSlack && inner.max().y <= outer.max().y + kSlack;
}

// Here the slack works the other way: rectangles must share more than a pixel on both axes. With a
// spanning 0 to 100, b starting at 99 only touches it, while b starting at 98 overlaps.
bool overlapping(const Rect& a, const Rect& b) {
    return a.min.x < b.max().x - kSlack && b.min.x < a.max().x - kSlack &&
           a.min.y < b.max().y - kSlack && b.min.y < a.max().y - kSlack;
}

std::optional<Rect> intersection(const Rect& a, const Rect& b) {
    const glm::vec2 low = glm::max(a.min, b.min);
    const glm::vec2 high = glm::min(a.max(), b.max());
    if (high.x <= low.x || high.y <= low.y) return std::nullopt;
    return Rect{low, high - low};
}

// `order` is the index in the draw list, so items with a higher index are painted over this text.
struct ShownText {
    const engine::ui::Text* text;
    Rect ink;  // window pixels, origin bottom left
    size_t order;
};

}  // namespace

ScreenLayout::ScreenLayout() : regular_(kDejaVuSansPath), bold_(kDejaVuSansBoldPath) {}

std::vector<std::string> ScreenLayout::problems(engine::Runtime& runtime, glm::vec2 window) {
    // Must come before drawList(), whose rectangles depend on the screen size.
    engine::ui::UiSystem::setScreenSize(window);
    const std::vector<engine::ui::UiDrawItem> items = engine::ui::UiSystem::drawList(runtime);
    const Rect screen{{0.0f, 0.0f}, window};
    const FontFamily fonts{regular_, bold_};
    std::vector<std::string> found;
    std::map<const engine::Object*, Rect> imageRects;
    std::vector<ShownText> texts;

    for (size_t i = 0; i < items.size(); ++i) {
        const engine::ui::UiDrawItem& item = items[i];
        if (item.canvas->mode != engine::ui::CanvasMode::ScreenSpace) continue;
        const engine::Object& owner = item.graphic->object();
        if (dynamic_cast<const engine::ui::Image*>(item.graphic)) imageRects[&owner] = item.rect;
        if (owner.getComponent<engine::ui::Button>() && !inside(item.rect, screen)) {
            found.push_back(fmt::format("button {} leaves the window", pathOf(owner)));
        }
        const auto* text = dynamic_cast<const engine::ui::Text*>(item.graphic);
        if (!text || text->plainText().empty()) continue;
        const TextStyle style = labelStyle(*text, item.canvas->scaleFactor());
        const TextLayout layout =
            layoutText(toLayoutRuns(text->runs()), style, item.rect.size, fonts);
        // Starting from an inverted span lets the first line set both ends, and no lines at all
        // leave right below left. In a box 200 wide, centred lines of 100 and 60 start at 50 and
        // 70, which gives a span of 50 to 150.
        float left = item.rect.size.x;
        float right = 0.0f;
        for (size_t line = 0; line < layout.lineWidths.size(); ++line) {
            left = std::min(left, layout.lineLefts[line]);
            right = std::max(right, layout.lineLefts[line] + layout.lineWidths[line]);
        }
        if (right <= left) continue;  // only spaces
        // The layout measures from the box's top down; the UI's rectangles go up.
        Rect ink{{item.rect.min.x + left, item.rect.max().y - layout.top - layout.height},
                 {right - left, layout.height}};
        // A text cut by a mask is judged by the part that shows; one scrolled fully out of it is
        // skipped.
        if (item.clip) {
            const std::optional<Rect> seen = intersection(ink, *item.clip);
            if (!seen) continue;
            ink = *seen;
        }
        texts.push_back({text, ink, i});
    }

    // Hidden: covered whole by a mostly opaque image drawn later.
    std::erase_if(texts, [&](const ShownText& shown) {
        // One image has to cover the whole ink: a text half covered, or covered only by two images
        // together, still counts as visible.
        for (size_t j = shown.order + 1; j < items.size(); ++j) {
            const auto* image = dynamic_cast<const engine::ui::Image*>(items[j].graphic);
            if (image && image->drawnColor().a >= 0.5f && inside(shown.ink, items[j].rect))
                return true;
        }
        return false;
    });

    // Starting b after a reports each pair once, under the text drawn first.
    for (size_t a = 0; a < texts.size(); ++a) {
        const engine::Object& owner = texts[a].text->object();
        for (size_t b = a + 1; b < texts.size(); ++b) {
            if (overlapping(texts[a].ink, texts[b].ink)) {
                found.push_back(fmt::format("text {} (\"{}\") overlaps {} (\"{}\")", pathOf(owner),
                                            texts[a].text->plainText(),
                                            pathOf(texts[b].text->object()),
                                            texts[b].text->plainText()));
            }
        }
        // The panel is the nearest ancestor with a drawn image. Parents that only group widgets
        // are passed over, and the window stands in when no ancestor has an image.
        Rect panel = screen;
        std::string panelName = "the window";
        for (const engine::Transform* up = owner.transform().parent(); up; up = up->parent()) {
            const auto drawn = imageRects.find(&up->object());
            if (drawn == imageRects.end()) continue;
            panel = drawn->second;
            panelName = pathOf(up->object());
            break;
        }
        if (!inside(texts[a].ink, panel)) {
            found.push_back(fmt::format("text {} (\"{}\") leaves {}", pathOf(owner),
                                        texts[a].text->plainText(), panelName));
        }
    }
    return found;
}

}  // namespace app::testing
