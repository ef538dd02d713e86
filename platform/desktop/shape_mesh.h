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

MeshData buildShape(MeshRenderer::Shape shape);

constexpr int kShapeCount = 5;
constexpr int shapeIndex(MeshRenderer::Shape s) {
    return static_cast<int>(s);
}

}  // namespace sl::desktop
