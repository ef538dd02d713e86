#pragma once

#include <array>

#include "platform/core/math.h"
#include "platform/desktop/view_math.h"

namespace sl::desktop {

// The eight corners of the view's frustum between two eye depths: near ones first
// (bottom left, bottom right, top right, top left), then the far ones in the same order.
std::array<Vec3, 8> frustumCorners(const CameraView& view, float nearDepth, float farDepth);

// The sun's orthographic view over the part of the frustum the shadows cover.
struct ShadowFit {
    Mat4 viewProjection;  // world to the shadow map's clip space
    Vec3 centre;          // of the covered sphere, snapped to whole texels
    float radius = 0;     // of the covered sphere, metres
    float texel = 0;      // metres one shadow-map texel spans
};

// Fits the map round a sphere about the frustum from the near plane to `distance` metres:
// the sphere's size does not change as the camera turns, and its centre moves in whole
// texels, so shadow edges stand still instead of crawling. The depth range reaches
// `casterReach` metres towards the sun, for casters outside the view (a roof behind you).
ShadowFit fitShadow(const CameraView& view, Vec3 lightDirection, float distance, int mapSize,
                    float casterReach);

}  // namespace sl::desktop
