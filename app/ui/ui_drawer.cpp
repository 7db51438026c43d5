/*
 * Walks the UI system's list of graphics and turns each into rectangles, triangles and glyphs in a
 * draw list. Each item is first placed in window pixels, either by flipping y for screen-space
 * canvases or by projecting through the camera for world-space ones, which also yields the pixels
 * per canvas unit. Images then resolve their sprite to a texture, and labels go through the text
 * renderer, whose returned layout positions the caret. The window size is stored at the start of
 * each draw because both placement paths read it.
 */
#include "app/ui/ui_drawer.h"

#include <algorithm>
#include <cmath>

#include "app/ui/image_geometry.h"
#include "engine/scene/object.h"
#include "engine/scene/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"

namespace app {
namespace {

using engine::ui::TextAlignment;

HorizontalAlign horizontalOf(TextAlignment alignment) {
    switch (alignment) {
        case TextAlignment::UpperCenter:
        case TextAlignment::MiddleCenter:
        case TextAlignment::LowerCenter:
            return HorizontalAlign::centre;
        case TextAlignment::UpperRight:
        case TextAlignment::MiddleRight:
        case TextAlignment::LowerRight:
            return HorizontalAlign::right;
        // The left alignments land here, as does any value not listed.
        default:
            return HorizontalAlign::left;
    }
}

VerticalAlign verticalOf(TextAlignment alignment) {
    switch (alignment) {
        case TextAlignment::MiddleLeft:
        case TextAlignment::MiddleCenter:
        case TextAlignment::MiddleRight:
            return VerticalAlign::middle;
        case TextAlignment::LowerLeft:
        case TextAlignment::LowerCenter:
        case TextAlignment::LowerRight:
            return VerticalAlign::bottom;
        default:
            return VerticalAlign::top;
    }
}

// Dark glyphs on light sprites, light ones on dark.
glm::vec4 glyphColourOn(glm::vec4 background) {
    // The weights add up to 1, so white scores 1. Yellow scores 0.886 and gets dark glyphs; pure
    // blue scores 0.114 and gets white ones. The background's alpha is kept, so the glyph fades
    // along with its sprite.
    float luminance = 0.299f * background.r + 0.587f * background.g + 0.114f * background.b;
    return luminance > 0.6f ? glm::vec4(0.08f, 0.08f, 0.1f, background.a)
                            : glm::vec4(1.0f, 1.0f, 1.0f, background.a);
}

}  // namespace

UiDrawer::UiDrawer(TextRenderer& text, SpriteTextures& textures,
                   const engine::ui::SpriteCatalog& sprites)
    : text_(text), textures_(textures), sprites_(sprites) {}

PixelRect UiDrawer::toDrawRect(const engine::ui::Rect& rect) const {
    // Flipping y swaps the edges: in a window 720 high, a rectangle from 100 to 150 above the
    // bottom becomes 570 to 620 below the top.
    return {{rect.min.x, window_.y - rect.max().y}, {rect.max().x, window_.y - rect.min.y}};
}

void UiDrawer::drawImage(UiDrawList& out, const engine::ui::Image& image, const PixelRect& rect) {
    glm::vec4 colour = image.drawnColor();
    const engine::ui::SpriteInfo* sprite =
        image.sprite.empty() ? nullptr : sprites_.find(image.sprite);
    unsigned texture = 0;
    PixelRect area = rect;
    // An image with no sprite, or with a name the catalogue lacks, keeps texture 0 and fills the
    // whole rectangle in its own colour.
    if (sprite) {
        texture = textures_.picture(*sprite);
        if (texture == 0) {
            texture = textures_.shape(sprite->shape);
            // Only the shape takes the sprite's colour; a picture is tinted by the image's colour
            // alone.
            colour *= sprite->color;
        }
        if (image.preserveAspect) area = fitSquare(rect);
    }
    out.addTriangles(imageTriangles(area, fillOf(image), colour), texture);
    // The glyph belongs to sprites that name no picture file, so one whose picture failed to load
    // shows its bare shape.
    if (sprite && !sprite->glyph.empty() && sprite->file.empty()) {
        TextStyle style;
        // A 200 by 100 area gives 40-pixel glyphs. The minimum of 1 matters because the text
        // renderer draws nothing below that.
        style.pixelSize =
            std::max(1, static_cast<int>(std::min(area.size().x, area.size().y) * 0.4f));
        // This colour already includes the sprite's tint, so the contrast is judged against what
        // is really drawn.
        style.colour = glyphColourOn(colour);
        style.horizontal = HorizontalAlign::centre;
        style.vertical = VerticalAlign::middle;
        style.wrap = false;
        text_.draw(out, "<b>" + sprite->glyph + "</b>", area, style);
    }
}

TextStyle labelStyle(const engine::ui::Text& label, float pixelsPerUnit) {
    TextStyle style;
    // A font size of 14 at 1.5 pixels per unit gives 21. A tiny scale can round to 0, and then the
    // text renderer draws nothing.
    style.pixelSize =
        static_cast<int>(std::lround(static_cast<float>(label.fontSize) * pixelsPerUnit));
    style.colour = label.drawnColor();
    style.horizontal = horizontalOf(label.alignment);
    style.vertical = verticalOf(label.alignment);
    style.wrap = label.wrap;
    return style;
}

void UiDrawer::drawText(UiDrawList& out, const engine::ui::Text& label, const PixelRect& rect,
                        float pixelsPerUnit, double time) {
    const TextStyle style = labelStyle(label, pixelsPerUnit);
    TextLayout layout = text_.draw(out, label.runs(), rect, style);

    engine::ui::InputField* focused = engine::ui::InputField::focusedField();
    // The caret shows for the first 0.6 of every second: at 12.3 it is on, at 12.7 off.
    bool blinkOn = std::fmod(time, 1.0) < 0.6;
    // Only the label that the focused field writes into gets a caret. The check for lines guards
    // the calls to back(), as a size below 1 returns an empty layout.
    if (focused && focused->textComponent.get() == &label && blinkOn &&
        !layout.lineWidths.empty()) {
        LineMetrics metrics = text_.fonts().regular.lineMetrics(std::max(style.pixelSize, 1));
        float lineWidth = layout.lineWidths.back();
        float left = rect.min.x + layout.lineLefts.back();
        // The last line is found by going up one line from the bottom of the text block. With a
        // top of 0, a height of 38, an ascender of 15 and a descender of 4, the caret starts at
        // 19.
        float top = rect.min.y + layout.top + layout.height - metrics.ascender - metrics.descender;
        float x = std::floor(left + lineWidth + 1.0f);
        out.addRect({{x, top},
                     {x + std::max(1.0f, pixelsPerUnit * 2.0f),
                      top + metrics.ascender + metrics.descender}},
                    style.colour);
    }
}

std::optional<std::pair<PixelRect, float>> UiDrawer::placeInWorld(
    const engine::ui::UiDrawItem& item, const glm::mat4& viewProjection) const {
    const engine::ui::Canvas& canvas = *item.canvas;
    glm::mat4 placement = canvas.transform().localToWorld();
    glm::vec2 centre = canvas.size() * 0.5f;
    auto toScreen = [&](glm::vec2 canvasPoint) -> std::optional<glm::vec2> {
        // Canvas points are taken relative to the canvas's centre, so its transform places the
        // middle of the canvas, on the plane z = 0.
        glm::vec4 clip = viewProjection * placement * glm::vec4(canvasPoint - centre, 0.0f, 1.0f);
        // At or behind the camera, dividing by w would blow up or mirror the point.
        if (clip.w <= 1e-4f) return std::nullopt;
        glm::vec2 ndc = glm::vec2(clip) / clip.w;
        // Normalised y points up and pixels go down: in a 1280 by 720 window, (0, 0.5) lands at
        // (640, 180).
        return glm::vec2((ndc.x * 0.5f + 0.5f) * window_.x, (0.5f - ndc.y * 0.5f) * window_.y);
    };
    auto a = toScreen(item.rect.min);
    auto b = toScreen(item.rect.max());
    // A point one canvas unit above the corner is projected too, and its distance on screen is the
    // local scale used for text size.
    auto unit = toScreen(item.rect.min + glm::vec2(0.0f, 1.0f));
    if (!a || !b || !unit) return std::nullopt;
    // The corners are sorted because the y flip swaps them. The result is upright, so a turned
    // canvas keeps only the extent between its two projected corners.
    PixelRect rect{glm::min(*a, *b), glm::max(*a, *b)};
    return std::make_pair(rect, glm::distance(*a, *unit));
}

void UiDrawer::draw(engine::Runtime& runtime, UiDrawList& out, glm::vec2 windowPixels,
                    const std::optional<glm::mat4>& viewProjection) {
    window_ = windowPixels;
    double time = runtime.time().unscaledTime();
    for (const engine::ui::UiDrawItem& item : engine::ui::UiSystem::drawList(runtime)) {
        PixelRect rect;
        float pixelsPerUnit = item.canvas->scaleFactor();
        if (item.canvas->mode == engine::ui::CanvasMode::WorldSpace) {
            if (!viewProjection) continue;
            auto placed = placeInWorld(item, *viewProjection);
            if (!placed) continue;
            rect = placed->first;
            pixelsPerUnit = placed->second;
        } else {
            rect = toDrawRect(item.rect);
        }
        // Clip rectangles go through the screen-space conversion only, so they are not applied to
        // world-space items. The same flag guards both push and pop, which keeps them balanced.
        bool clipped =
            item.clip.has_value() && item.canvas->mode == engine::ui::CanvasMode::ScreenSpace;
        if (clipped) out.pushClip(toDrawRect(*item.clip));
        if (auto* image = dynamic_cast<const engine::ui::Image*>(item.graphic)) {
            drawImage(out, *image, rect);
        } else if (auto* label = dynamic_cast<const engine::ui::Text*>(item.graphic)) {
            drawText(out, *label, rect, pixelsPerUnit, time);
        }
        if (clipped) out.popClip();
    }
}

}  // namespace app
