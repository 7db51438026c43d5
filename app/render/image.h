#pragma once

#include <cstdint>
#include <glm/vec4.hpp>
#include <vector>

namespace app {

// An 8-bit RGBA picture, rows from the top.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    glm::u8vec4 pixel(int x, int y) const {
        const std::uint8_t* p =
            &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) *
                  4];
        return {p[0], p[1], p[2], p[3]};
    }
};

}  // namespace app
