#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/mesh_renderer.h"

namespace sl::desktop {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
};

// One primitive's triangles in its own unit size, before the object's scale:
//   box       1 x 1 x 1, centred;
//   sphere    diameter 1;
//   cylinder  diameter 1, height 1 along Y;
//   capsule   diameter 1, height 2 along Y, caps included (a CapsuleCollider's defaults);
//   plane     1 x 1 in XZ, facing +Y.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;
};

// Triangles are wound so that the cross product (b - a) x (c - a) points out of the shape.
// Through the left-handed view and projection such a triangle shows clockwise on screen when
// it faces the camera, so the renderer culls with glFrontFace(GL_CW).
constexpr bool kFrontFacesClockwise = true;

// Round shapes come in two levels of detail: smooth close up, a few facets when they cover
// only a handful of pixels (without a GPU every vertex costs the frame).
enum class Detail { Near, Far };

MeshData buildShape(MeshRenderer::Shape shape, Detail detail = Detail::Near);

constexpr int kShapeCount = 5;
// Each (shape, detail) is one mesh and one instanced draw.
constexpr int kMeshCount = kShapeCount * 2;
constexpr int meshIndex(MeshRenderer::Shape s, Detail d = Detail::Near) {
    return static_cast<int>(s) * 2 + (d == Detail::Far ? 1 : 0);
}
constexpr MeshRenderer::Shape meshShape(int mesh) {
    return static_cast<MeshRenderer::Shape>(mesh / 2);
}
constexpr Detail meshDetail(int mesh) {
    return mesh % 2 ? Detail::Far : Detail::Near;
}

}  // namespace sl::desktop
