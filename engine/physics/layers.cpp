/*
 * Keeps one process-wide table of layer names and turns indices and names into mask bits. Lookups
 * and renames go through the same table, in which an empty string marks an unnamed layer. There is
 * no locking around it.
 */
#include "engine/physics/layers.h"

#include <fmt/format.h>

#include <array>
#include <stdexcept>

namespace engine {

namespace {

std::array<std::string, kLayerCount> builtInNames() {
    std::array<std::string, kLayerCount> names;
    names[kDefaultLayer] = "Default";
    names[kIgnoreRaycastLayer] = "Ignore Raycast";
    return names;
}

// Built on first use, so it is ready even for calls made during static initialisation.
std::array<std::string, kLayerCount>& names() {
    static std::array<std::string, kLayerCount> table = builtInNames();
    return table;
}

void checkIndex(int layer) {
    if (layer < 0 || layer >= kLayerCount) {
        throw std::out_of_range(
            fmt::format("layer {} is out of range: layers are 0 to {}", layer, kLayerCount - 1));
    }
}

}  // namespace

// The check comes first because shifting a 32-bit value by 32 or more is undefined. Layer 2 gives
// 4.
LayerMask layerBit(int layer) {
    checkIndex(layer);
    return 1u << static_cast<unsigned>(layer);
}

// Tests the range itself instead of calling layerBit, so a bad index gives false and does not
// throw.
bool inMask(int layer, LayerMask mask) {
    return layer >= 0 && layer < kLayerCount && (mask & (1u << static_cast<unsigned>(layer))) != 0;
}

// Every check runs before the table is written, so a refused name leaves it unchanged.
void defineLayer(int index, std::string name) {
    if (index < 0 || index >= kLayerCount) {
        throw std::invalid_argument(fmt::format("cannot name layer {} '{}': layers are 0 to {}",
                                                index, name, kLayerCount - 1));
    }
    if (index == kDefaultLayer || index == kIgnoreRaycastLayer) {
        throw std::invalid_argument(fmt::format("cannot rename built-in layer {} '{}' to '{}'",
                                                index, names()[index], name));
    }
    if (name.empty()) {
        throw std::invalid_argument(fmt::format("layer {} needs a non-empty name", index));
    }
    for (int other = 0; other < kLayerCount; ++other) {
        // Skipping its own slot lets a layer be given its present name again.
        if (other != index && names()[other] == name) {
            throw std::invalid_argument(fmt::format(
                "cannot name layer {} '{}': layer {} already has that name", index, name, other));
        }
    }
    names()[index] = std::move(name);
}

int layerIndex(std::string_view name) {
    for (int index = 0; index < kLayerCount; ++index) {
        // An empty name would otherwise match the first unnamed layer.
        if (!name.empty() && names()[index] == name) return index;
    }
    throw std::invalid_argument(fmt::format("no layer is named '{}'", name));
}

// The reference points into the table, so a later rename or reset changes its text.
const std::string& layerName(int index) {
    checkIndex(index);
    return names()[index];
}

// "Default" and "Ignore Raycast" give 1 | 4 = 5; an empty list gives kNoLayers.
LayerMask layerMask(std::initializer_list<std::string_view> layerNames) {
    LayerMask mask = kNoLayers;
    for (std::string_view name : layerNames)
        mask |= layerBit(layerIndex(name));
    return mask;
}

void resetLayerNames() {
    names() = builtInNames();
}

}  // namespace engine
