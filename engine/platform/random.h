#pragma once
// Random: uniform draws from one seedable source. Integer draws in [a, b) exclude b; float
// draws in [a, b] include both ends. Tests and bots seed the process-wide source so that a run
// is reproducible from its seed and inputs.

#include "engine/math/math.h"

#include <cstdint>
#include <random>
#include <span>
#include <stdexcept>

namespace engine {

class Random {
  public:
    // The process-wide source (seeded from the system at first use).
    static Random& global();

    explicit Random(std::uint64_t seed) { reseed(seed); }
    void reseed(std::uint64_t seed) { engine_.seed(seed); }

    // Uniform in [a, b); a == b gives a. Throws std::invalid_argument when b < a.
    int range(int a, int b);
    // Uniform in [a, b], both ends included (the order of a and b does not matter).
    float range(float a, float b);
    // Uniform in [0, 1], both ends included.
    float value() { return unitFromBits(static_cast<std::uint32_t>(engine_() >> 40)); }
    // Uniform inside (or on) the sphere of radius 1.
    Vec3 insideUnitSphere();

    // One element, each equally likely. Throws std::invalid_argument for an empty list.
    template <typename T>
    const T& pick(std::span<const T> items) {
        if (items.empty()) throw std::invalid_argument("cannot pick from an empty list");
        return items[static_cast<std::size_t>(range(0, static_cast<int>(items.size())))];
    }
    template <typename T>
    T& pick(std::span<T> items) {
        if (items.empty()) throw std::invalid_argument("cannot pick from an empty list");
        return items[static_cast<std::size_t>(range(0, static_cast<int>(items.size())))];
    }

    // The map from 24 random bits to [0, 1]: 0 gives exactly 0, 2^24 - 1 exactly 1.
    static float unitFromBits(std::uint32_t bits24) {
        return static_cast<float>(bits24 & 0xFFFFFFu) / 16777215.0f;
    }
    // The map from a random 32-bit number to [0, span) without bias (Lemire's method), given
    // the engine to draw more from when needed.
    template <typename Draw32>
    static std::uint32_t below(std::uint32_t span, Draw32&& draw) {
        std::uint64_t product = std::uint64_t{draw()} * span;
        auto low = static_cast<std::uint32_t>(product);
        if (low < span) {
            const std::uint32_t threshold = (0u - span) % span;
            while (low < threshold) {
                product = std::uint64_t{draw()} * span;
                low = static_cast<std::uint32_t>(product);
            }
        }
        return static_cast<std::uint32_t>(product >> 32);
    }

  private:
    std::mt19937_64 engine_;
};

}  // namespace engine
