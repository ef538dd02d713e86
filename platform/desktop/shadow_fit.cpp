#include "platform/desktop/shadow_fit.h"

#include <algorithm>
#include <cmath>

namespace sl::desktop {

std::array<Vec3, 8> frustumCorners(const CameraView& view, float nearDepth, float farDepth) {
    const float tanY = std::tan(view.fovY * 0.5f * kDegToRad);
    const float tanX = tanY * view.aspect;
    const Vec3 r = view.right(), u = view.up(), f = view.forward();
    std::array<Vec3, 8> corners{};
    const float depths[2] = {nearDepth, farDepth};
    const float sx[4] = {-1, 1, 1, -1}, sy[4] = {-1, -1, 1, 1};
    for (int d = 0; d < 2; ++d) {
        for (int i = 0; i < 4; ++i) {
            const float z = depths[d];
            corners[d * 4 + i] =
                view.position + f * z + r * (sx[i] * tanX * z) + u * (sy[i] * tanY * z);
        }
    }
    return corners;
}

namespace {

// The sun's axes: +Z along the light, X and Y across it.
void lightAxes(Vec3 direction, Vec3& x, Vec3& y, Vec3& z) {
    z = direction.sqrLength() > 1e-8f ? direction.normalized() : Vec3::down();
    const Vec3 helper = std::abs(z.y) > 0.99f ? Vec3::forward() : Vec3::up();
    x = cross(helper, z).normalized();
    y = cross(z, x);
}

}  // namespace

ShadowFit fitShadow(const CameraView& view, Vec3 lightDirection, float distance, int mapSize,
                    float casterReach) {
    const float farDepth = std::max(distance, view.nearClip * 2.0f);
    const auto corners = frustumCorners(view, view.nearClip, farDepth);
    // The smallest sphere through the slice's near and far rings lies on the view axis.
    const float tanY = std::tan(view.fovY * 0.5f * kDegToRad);
    const float k2 = tanY * tanY * (1.0f + view.aspect * view.aspect);  // squared corner slope
    const float n = view.nearClip, f = farDepth;
    // Centre depth c with equal distance to a near and a far corner, kept inside the slice.
    float c = 0.5f * (f + n) * (1.0f + k2);
    c = std::clamp(c, n, f);
    Vec3 centre = view.position + view.forward() * c;
    float radius = 0;
    for (const Vec3& p : corners)
        radius = std::max(radius, (p - centre).length());
    const float size = static_cast<float>(std::max(mapSize, 16));
    // Room for the snap below (under a texel), then whole steps so the texel size stays put.
    radius = std::ceil(radius * (1.0f + 4.0f / size) * 16.0f) / 16.0f;

    Vec3 ax, ay, az;
    lightAxes(lightDirection, ax, ay, az);
    const float texel = 2.0f * radius / size;
    // Snap the centre across the light to the texel grid.
    float cx = dot(centre, ax), cy = dot(centre, ay);
    const float cz = dot(centre, az);
    cx = std::floor(cx / texel) * texel;
    cy = std::floor(cy / texel) * texel;
    centre = ax * cx + ay * cy + az * cz;

    // Light space: x, y across, z along the light; orthographic onto -1..1.
    const float zNear = cz - radius - std::max(casterReach, 0.0f);
    const float zFar = cz + radius;
    Mat4 m;
    const Vec3 rows[3] = {ax * (1.0f / radius), ay * (1.0f / radius), az * (2.0f / (zFar - zNear))};
    const float offsets[3] = {-cx / radius, -cy / radius, -(zFar + zNear) / (zFar - zNear)};
    for (int r = 0; r < 3; ++r) {
        m.at(r, 0) = rows[r].x;
        m.at(r, 1) = rows[r].y;
        m.at(r, 2) = rows[r].z;
        m.at(r, 3) = offsets[r];
    }
    ShadowFit fit;
    fit.viewProjection = m;
    fit.centre = centre;
    fit.radius = radius;
    fit.texel = texel;
    return fit;
}

}  // namespace sl::desktop
