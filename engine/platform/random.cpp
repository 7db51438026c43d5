/*
 * Turns raw 64-bit Mersenne Twister output into integers, floats and points. Every draw advances
 * the one engine, so the order of calls decides the results for a given seed.
 */
#include "engine/platform/random.h"

#include <fmt/format.h>

namespace engine {

Random& Random::global() {
    static Random source{std::random_device{}()};
    return source;
}

int Random::range(int a, int b) {
    if (b < a) {
        throw std::invalid_argument(
            fmt::format("random range [{}, {}) is empty: the end is below the start", a, b));
    }
    if (a == b) return a;
    // Widened first because b - a can overflow an int: the full range gives 4294967295, which
    // still fits 32 unsigned bits.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(b) - a);
    const std::uint32_t offset =
        below(span, [this] { return static_cast<std::uint32_t>(engine_() >> 32); });
    return static_cast<int>(static_cast<std::int64_t>(a) + offset);
}

float Random::range(float a, float b) {
    const float t = value();
    // Exact at both ends: t == 0 gives a, t == 1 gives b.
    return t >= 1.0f ? b : a + (b - a) * t;
}

Vec3 Random::insideUnitSphere() {
    // Points of the cube outside the sphere are drawn again, which keeps the density even; about
    // half are accepted, so the number of draws varies.
    for (;;) {
        const Vec3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

}  // namespace engine
