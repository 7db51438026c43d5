#include "engine/math/math.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

float wrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    // fmod of a tiny negative number can come back as exactly 360 after the addition.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

}  // namespace

Quat euler(Vec3 degrees) {
    const Vec3 r = glm::radians(degrees);
    const Quat x = glm::angleAxis(r.x, kRight);
    const Quat y = glm::angleAxis(r.y, kUp);
    const Quat z = glm::angleAxis(r.z, kForward);
    return y * x * z;
}

Vec3 eulerAngles(Quat rotation) {
    // For R = Ry * Rx * Rz: m[1][2] = -sin x, m[0][2] = sin y cos x, m[2][2] = cos y cos x,
    // m[1][0] = cos x sin z, m[1][1] = cos x cos z (row, column).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    auto at = [&m](int row, int column) { return m[column][row]; };
    const float sinX = std::clamp(-at(1, 2), -1.0f, 1.0f);
    const float x = std::asin(sinX);
    float y = 0.0f;
    float z = 0.0f;
    if (std::abs(sinX) < 0.99999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Gimbal lock: only y + z (or y - z) is defined; put it all in y.
        y = std::atan2(-at(2, 0), at(0, 0));
    }
    return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)),
            wrapDegrees(glm::degrees(z))};
}

Quat angleAxis(float degrees, Vec3 axis) {
    const float len = glm::length(axis);
    if (len <= 0.0f) return kIdentity;
    return glm::angleAxis(glm::radians(degrees), axis / len);
}

Quat lookRotation(Vec3 forward, Vec3 up) {
    const float len = glm::length(forward);
    if (len <= 0.0f) return kIdentity;
    const Vec3 z = forward / len;
    Vec3 x = glm::cross(up, z);
    if (glm::dot(x, x) < 1e-12f) {
        // Looking straight along `up`: any perpendicular up will do; prefer world forward.
        x = glm::cross(std::abs(z.z) < 0.9f ? kForward : kRight, z);
    }
    x = glm::normalize(x);
    const Vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

float angleBetween(Vec3 from, Vec3 to) {
    const float denominator = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denominator < 1e-15f) return 0.0f;
    const float cosine = std::clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f);
    return glm::degrees(std::acos(cosine));
}

float angleBetween(Quat from, Quat to) {
    const float d = std::min(std::abs(glm::dot(glm::normalize(from), glm::normalize(to))), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : glm::degrees(2.0f * std::acos(d));
}

float moveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta) {
    const Vec3 delta = target - current;
    const float dist = glm::length(delta);
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + delta / dist * maxDelta;
}

Quat rotateTowards(Quat current, Quat target, float maxDegrees) {
    const Quat from = glm::normalize(current);
    Quat to = glm::normalize(target);
    float cosine = glm::dot(from, to);
    if (cosine < 0.0f) {  // the shorter way round
        to = -to;
        cosine = -cosine;
    }
    if (cosine > 1.0f - 1e-6f) return target;
    if (!(maxDegrees > 0.0f)) return from;
    // Quaternions turn by half the angle of the rotation they stand for.
    const float half = glm::radians(std::min(maxDegrees, 180.0f)) * 0.5f;
    const float stepCosine = std::cos(half);
    if (cosine >= stepCosine) return target;
    // The step along the great circle from `from` towards `to`: what a spherical interpolation
    // gives at maxDegrees / angle, without the arc cosine and sines it takes to find the angle.
    const Quat across = glm::normalize(to - from * cosine);
    return glm::normalize(from * stepCosine + across * std::sin(half));
}

float lerp(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}
Vec3 lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * clamp01(t);
}
Quat slerp(Quat a, Quat b, float t) {
    return glm::normalize(glm::slerp(a, b, clamp01(t)));
}

float clamp(float value, float low, float high) {
    return std::max(low, std::min(value, high));
}
int clamp(int value, int low, int high) {
    return std::max(low, std::min(value, high));
}
float clamp01(float value) {
    return clamp(value, 0.0f, 1.0f);
}

bool approxEqual(Vec3 a, Vec3 b) {
    const Vec3 d = a - b;
    return glm::dot(d, d) < kVectorEpsilonSquared;
}

bool approxEqual(float a, float b) {
    const float scale = std::max(
        {1e-6f * std::max(std::abs(a), std::abs(b)), std::numeric_limits<float>::epsilon() * 8.0f});
    return std::abs(b - a) < scale;
}

float length(Vec3 v) {
    return glm::length(v);
}
Vec3 normalized(Vec3 v) {
    const float len = glm::length(v);
    return len > 1e-5f ? v / len : Vec3{0.0f};
}
float distance(Vec3 a, Vec3 b) {
    return glm::distance(a, b);
}
float dot(Vec3 a, Vec3 b) {
    return glm::dot(a, b);
}
Vec3 cross(Vec3 a, Vec3 b) {
    return glm::cross(a, b);
}

}  // namespace engine
