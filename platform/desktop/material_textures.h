#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/mesh_renderer.h"

namespace sl::desktop {

// One surface's texture with its mip chain, RGBA8 per texel:
//   R  brightness over the base colour, 128 = as is (mortar lighter, grain darker...);
//   G  the detail normal's tilt along the texture's u, 128 = flat;
//   B  the detail normal's tilt along v, 128 = flat;
//   A  255.
// The colour of the primitive stays the base; the texture only shades it.
struct SurfaceTexture {
    int size = 0;                                   // level 0 is size x size
    std::vector<std::vector<std::uint8_t>> levels;  // level 0 first, down to 1 x 1
};

constexpr int kSurfaceTextureSize = 128;

// The texture of one surface, the same for the same seed and size (a power of two). Plain
// is flat: brightness 128, no tilt.
SurfaceTexture makeSurfaceTexture(MeshRenderer::Surface surface, std::uint32_t seed,
                                  int size = kSurfaceTextureSize);

// Metres of world one repeat of a surface's texture covers.
float surfaceTile(MeshRenderer::Surface surface);

}  // namespace sl::desktop
