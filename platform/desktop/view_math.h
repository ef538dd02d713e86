#pragma once

#include "platform/core/math.h"

namespace sl {
class Camera;
}

namespace sl::desktop {

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
};

// A 4x4 matrix in OpenGL's column-major layout: m[column * 4 + row].
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int column) { return m[column * 4 + row]; }
    float at(int row, int column) const { return m[column * 4 + row]; }
    Mat4 operator*(const Mat4& o) const;
    Vec4 operator*(Vec4 v) const;
};

// World to eye space. The game's world is left-handed (+X right, +Y up, +Z forward) and so is
// this eye space: it keeps +Z pointing into the screen rather than mirroring the scene.
Mat4 viewMatrix(Vec3 eye, Quat rotation);

// Left-handed eye space to GL clip space: eye z in [near, far] lands on NDC depth [-1, 1] and
// clip w is the eye depth, so no axis is mirrored on the way and nothing is flipped twice.
Mat4 perspective(float fovYDegrees, float aspect, float nearClip, float farClip);

// What the renderer needs of a camera for one frame.
struct CameraView {
    Vec3 position;
    Quat rotation;
    float fovY = 60;
    float aspect = 16.0f / 9.0f;
    float nearClip = 0.05f;
    float farClip = 500;
    Mat4 view;
    Mat4 projection;
    Mat4 viewProjection;

    Vec3 right() const { return rotation * Vec3::right(); }
    Vec3 up() const { return rotation * Vec3::up(); }
    Vec3 forward() const { return rotation * Vec3::forward(); }
};

CameraView makeView(Vec3 position, Quat rotation, float fovY, float aspect, float nearClip,
                    float farClip);
CameraView makeView(const Camera& camera, float aspect);

// Where a world point lands: viewport coordinates 0..1 from the bottom left, and whether it
// is in front of the near plane.
struct ViewportPoint {
    Vec2 viewport;
    bool inFront = false;
    float depth = 0;  // eye-space distance along the view axis
};
ViewportPoint project(const CameraView& view, Vec3 world);

// The point with the rotation and scale of a scene object's transform applied (the same sum
// the vertex shader does for each instance).
constexpr Vec3 placePoint(Vec3 local, Vec3 position, Quat rotation, Vec3 scaleBy) {
    return position + rotation * scale(local, scaleBy);
}

}  // namespace sl::desktop
