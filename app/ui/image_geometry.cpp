/*
 * Builds the triangles that show all or part of an image inside a rectangle. Texture coordinates
 * are always taken relative to the whole rectangle, so a partial fill uncovers the picture instead
 * of squeezing it. Straight fills shrink one side of the rectangle and emit one quad, while radial
 * fills emit a fan of triangles around the centre. Positions are in pixels with y down, but the
 * angles of the fan are measured with y up.
 */
#include "app/ui/image_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace app {
namespace {

using engine::ui::FillMethod;
using engine::ui::FillOrigin;
using engine::ui::ImageType;

constexpr float kPi = std::numbers::pi_v<float>;

UiVertex at(const PixelRect& rect, glm::vec2 position, glm::vec4 colour) {
    // The lower bound keeps an empty rectangle from dividing by zero.
    glm::vec2 size = glm::max(rect.size(), glm::vec2(1e-6f));
    return {position, (position - rect.min) / size, colour};
}

void addQuad(std::vector<UiVertex>& out, const PixelRect& whole, const PixelRect& part,
             glm::vec4 colour) {
    UiVertex a = at(whole, part.min, colour);
    UiVertex b = at(whole, {part.max.x, part.min.y}, colour);
    UiVertex c = at(whole, part.max, colour);
    UiVertex d = at(whole, {part.min.x, part.max.y}, colour);
    out.insert(out.end(), {a, b, c, a, c, d});
}

// The point where the ray from the centre at `angle` (radians, counter-clockwise from +x as
// seen on screen, y up) leaves the rectangle.
glm::vec2 rimPoint(const PixelRect& rect, float angle) {
    // The ray meets a vertical side after tx and a horizontal side after ty, and the nearer one is
    // the rim. In a 200 by 100 rectangle at 45 degrees, tx is about 141 and ty about 71, so the
    // point lies on the top edge, 50 right of the centre and 50 above it. A ray parallel to a pair
    // of sides gets a huge distance, so the other pair decides.
    glm::vec2 centre = (rect.min + rect.max) * 0.5f;
    glm::vec2 half = rect.size() * 0.5f;
    glm::vec2 dir{std::cos(angle), -std::sin(angle)};  // screen y points down
    float tx = std::abs(dir.x) > 1e-6f ? half.x / std::abs(dir.x) : 1e30f;
    float ty = std::abs(dir.y) > 1e-6f ? half.y / std::abs(dir.y) : 1e30f;
    return centre + dir * std::min(tx, ty);
}

float startAngle(FillOrigin origin) {
    switch (origin) {
        case FillOrigin::Top:
            return kPi / 2.0f;
        case FillOrigin::Left:
            return kPi;
        case FillOrigin::Bottom:
            return -kPi / 2.0f;
        case FillOrigin::Right:
            return 0.0f;
    }
    return kPi / 2.0f;
}

void addRadial(std::vector<UiVertex>& out, const PixelRect& rect, const ImageFill& fill,
               glm::vec4 colour) {
    // Clockwise sweeps are negative, because angles grow counter-clockwise.
    const float sweep = 2.0f * kPi * fill.amount * (fill.clockwise ? -1.0f : 1.0f);
    const float begin = startAngle(fill.origin);
    // The corners inside the sweep must be points of the fan, or it would cut them off.
    std::vector<float> angles{0.0f};
    glm::vec2 half = rect.size() * 0.5f;
    float cornerAngle = std::atan2(half.y, half.x);
    for (float corner : {cornerAngle, kPi - cornerAngle, kPi + cornerAngle, -cornerAngle}) {
        for (int turn = -2; turn <= 2; ++turn) {
            // Offsets are measured from the starting angle, and whole turns are tried because a
            // corner may only fall within the sweep after wrapping round. For a square filled a
            // quarter clockwise from the top, the sweep is -90 degrees and only the top right
            // corner qualifies, at -45, which gives two triangles.
            float offset = corner + 2.0f * kPi * static_cast<float>(turn) - begin;
            if (offset * sweep > 0.0f && std::abs(offset) < std::abs(sweep)) {
                angles.push_back(offset);
            }
        }
    }
    angles.push_back(sweep);
    // Sorting by size rather than value orders negative, clockwise offsets from the start outwards
    // too.
    std::sort(angles.begin(), angles.end(),
              [](float a, float b) { return std::abs(a) < std::abs(b); });
    glm::vec2 centre = (rect.min + rect.max) * 0.5f;
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        out.push_back(at(rect, centre, colour));
        out.push_back(at(rect, rimPoint(rect, begin + angles[i]), colour));
        out.push_back(at(rect, rimPoint(rect, begin + angles[i + 1]), colour));
    }
}

}  // namespace

ImageFill fillOf(const engine::ui::Image& image) {
    return {image.type, image.fillMethod, image.fillOrigin, image.fillClockwise,
            image.fillAmount()};
}

std::vector<UiVertex> imageTriangles(const PixelRect& rect, const ImageFill& fill,
                                     glm::vec4 colour) {
    std::vector<UiVertex> out;
    // Simple images ignore the amount. A full fill also ends here, so the radial code gets only
    // amounts below one.
    if (fill.type == ImageType::Simple || fill.amount >= 1.0f) {
        addQuad(out, rect, rect, colour);
        return out;
    }
    const float amount = std::clamp(fill.amount, 0.0f, 1.0f);
    if (amount <= 0.0f) return out;
    PixelRect part = rect;
    glm::vec2 size = rect.size();
    switch (fill.method) {
        case FillMethod::Horizontal:
            // For x from 0 to 200 and an amount of 0.25, a right origin keeps 150 to 200; any
            // other origin keeps 0 to 50.
            if (fill.origin == FillOrigin::Right) {
                part.min.x = rect.max.x - size.x * amount;
            } else {
                part.max.x = rect.min.x + size.x * amount;
            }
            break;
        case FillMethod::Vertical:
            // With y down, filling from the top moves the lower edge, and any other origin fills
            // upwards from the bottom.
            if (fill.origin == FillOrigin::Top) {
                part.max.y = rect.min.y + size.y * amount;
            } else {
                part.min.y = rect.max.y - size.y * amount;
            }
            break;
        case FillMethod::Radial360:
            addRadial(out, rect, {fill.type, fill.method, fill.origin, fill.clockwise, amount},
                      colour);
            return out;
    }
    addQuad(out, rect, part, colour);
    return out;
}

PixelRect fitSquare(const PixelRect& rect) {
    // A 200 by 100 rectangle at the origin gives x from 50 to 150 and y from 0 to 100.
    glm::vec2 centre = (rect.min + rect.max) * 0.5f;
    float side = std::min(rect.size().x, rect.size().y);
    return {centre - glm::vec2(side * 0.5f), centre + glm::vec2(side * 0.5f)};
}

}  // namespace app
