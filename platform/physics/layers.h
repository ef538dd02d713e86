#pragma once

#include <cstdint>

namespace sl {

// Bit i set: layer i takes part.
using LayerMask = std::uint32_t;
constexpr LayerMask layerBit(int layer) {
    return LayerMask{1} << layer;
}
constexpr LayerMask kAllLayers = 0xffffffffu;
constexpr int kIgnoreRaycastLayer = 2;
// What a ray sees when no mask is given.
constexpr LayerMask kDefaultRaycastLayers = kAllLayers & ~layerBit(kIgnoreRaycastLayer);

}  // namespace sl
