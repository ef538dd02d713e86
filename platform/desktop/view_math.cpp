/*
 * Builds a camera's matrices for one frame and maps world points through them. makeView() replaces
 * values that would break the projection before it derives any matrix, and project() relies on the
 * combined matrix it stores. Vectors are columns on the right of a matrix, so in projection * view
 * the view applies first.
 */
#include "platform/desktop/view_math.h"

#include <algorithm>
#include <cmath>

#include "platform/core/camera.h"
#include "platform/core/object.h"

namespace sl::desktop {

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += at(row, k) * o.at(k, col);
            r.at(row, col) = sum;
        }
    }
    return r;
}

Vec4 Mat4::operator*(Vec4 v) const {
    const float in[4] = {v.x, v.y, v.z, v.w};
    float out[4] = {};
    for (int row = 0; row < 4; ++row) {
        for (int k = 0; k < 4; ++k)
            out[row] += at(row, k) * in[k];
    }
    return {out[0], out[1], out[2], out[3]};
}

Mat4 viewMatrix(Vec3 eye, Quat rotation) {
    // The rows are the camera's axes in the world: projecting onto them undoes the rotation.
    const Vec3 axes[3] = {rotation * Vec3::right(), rotation * Vec3::up(),
                          rotation * Vec3::forward()};
    Mat4 v;
    for (int row = 0; row < 3; ++row) {
        v.at(row, 0) = axes[row].x;
        v.at(row, 1) = axes[row].y;
        v.at(row, 2) = axes[row].z;
        // Moves the eye to the origin: for an unrotated eye at (0, 0, -10) this is 10 in the z
        // row, so the world's origin lies at depth 10.
        v.at(row, 3) = -dot(axes[row], eye);
    }
    return v;
}

Mat4 perspective(float fovYDegrees, float aspect, float nearClip, float farClip) {
    const float f = 1.0f / std::tan(fovYDegrees * 0.5f * kDegToRad);
    Mat4 p;
    p.at(0, 0) = f / aspect;
    p.at(1, 1) = f;
    // With near 1 and far 3 these two terms are 2 and -3: eye z 1 gives -1 / 1 = -1, and eye z 3
    // gives 3 / 3 = 1.
    p.at(2, 2) = (farClip + nearClip) / (farClip - nearClip);
    p.at(2, 3) = -2.0f * farClip * nearClip / (farClip - nearClip);
    p.at(3, 2) = 1.0f;
    p.at(3, 3) = 0.0f;
    return p;
}

CameraView makeView(Vec3 position, Quat rotation, float fovY, float aspect, float nearClip,
                    float farClip) {
    CameraView v;
    v.position = position;
    // viewMatrix() undoes the rotation by projecting onto its axes, which holds only while they
    // have unit length.
    v.rotation = rotation.normalized();
    // A scene can author nonsense; a degenerate projection would blank the frame.
    v.fovY = std::isfinite(fovY) ? std::clamp(fovY, 1.0f, 170.0f) : 60.0f;
    v.aspect = aspect > 0 && std::isfinite(aspect) ? aspect : 16.0f / 9.0f;
    v.nearClip = nearClip > 0 && std::isfinite(nearClip) ? nearClip : 0.05f;
    // perspective() divides by far minus near, so far must exceed near by a margin; with near at
    // 0.05 the fallback is 500.
    v.farClip =
        farClip > v.nearClip * 1.001f && std::isfinite(farClip) ? farClip : v.nearClip * 10000.0f;
    v.view = viewMatrix(v.position, v.rotation);
    v.projection = perspective(v.fovY, v.aspect, v.nearClip, v.farClip);
    v.viewProjection = v.projection * v.view;
    return v;
}

CameraView makeView(const Camera& camera, float aspect) {
    const Transform& t = camera.object().transform();
    return makeView(t.position(), t.rotation(), camera.fieldOfView, aspect, camera.nearClip,
                    camera.farClip);
}

ViewportPoint project(const CameraView& view, Vec3 world) {
    const Vec4 clip = view.viewProjection * Vec4{world.x, world.y, world.z, 1.0f};
    ViewportPoint p;
    p.depth = clip.w;
    p.inFront = clip.w > view.nearClip;
    // The absolute value keeps a point behind the eye on its own side instead of mirroring it:
    // clip x 1 with w -2 gives 0.75, not 0.25. The floor avoids dividing by zero in the eye's
    // plane.
    const float w = std::max(std::abs(clip.w), 1e-6f);
    p.viewport = {0.5f + 0.5f * clip.x / w, 0.5f + 0.5f * clip.y / w};
    return p;
}

}  // namespace sl::desktop
