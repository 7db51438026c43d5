#pragma once
// Layers: the 32 object layers (Object::layer()) with their names, and layer masks for ray
// casts and particle collisions. Layer 0 is "Default" and layer 2 "Ignore Raycast"; the game
// names the others it uses once at start-up (defineLayer). Names are process-wide, like a
// project setting.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

using LayerMask = std::uint32_t;

inline constexpr int kLayerCount = 32;
inline constexpr int kDefaultLayer = 0;
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
inline constexpr LayerMask kNoLayers = 0u;
// What a ray cast sees unless told otherwise: every layer but "Ignore Raycast".
inline constexpr LayerMask kDefaultRaycastLayers = kAllLayers & ~(1u << kIgnoreRaycastLayer);

// The mask of one layer index. Throws std::out_of_range naming the index unless 0 <= layer < 32.
LayerMask layerBit(int layer);
// Whether `layer` is in `mask` (false for an index outside 0..31).
bool inMask(int layer, LayerMask mask);

// Names layer `index`. Throws std::invalid_argument when the index is out of range, names one
// of the two built-in layers, or the name is empty or already used by another layer.
void defineLayer(int index, std::string name);
// The index of a named layer; throws std::invalid_argument naming the unknown name.
int layerIndex(std::string_view name);
// The name of a layer ("" for an unnamed one); throws std::out_of_range for a bad index.
const std::string& layerName(int index);
// The mask of the named layers; throws std::invalid_argument for an unknown name.
LayerMask layerMask(std::initializer_list<std::string_view> names);
// Forgets every name but the built-in ones (tests start from a clean table).
void resetLayerNames();

}  // namespace engine
