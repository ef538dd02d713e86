// The world-to-screen path without a window: the left-handed scene must reach GL's clip space
// unmirrored, and the triangles that face the camera must be the ones GL keeps.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/mesh_renderer.h"
#include "platform/desktop/shape_mesh.h"
#include "platform/desktop/view_math.h"

namespace sl::test {
namespace {

using desktop::CameraView;
using desktop::makeView;
using desktop::project;

struct Pose {
    const char* name;
    Vec3 position;
    Vec3 euler;
};
const Pose kPoses[] = {
    {"at the origin", {0, 0, 0}, {0, 0, 0}},
    {"turned right", {5, 1, 2}, {0, 90, 0}},
    {"looking down", {0, 10, -3}, {30, 0, 0}},
    {"turned back and rolled", {-4, 2, 7}, {-10, 200, 15}},
};

TEST(ViewTest, PointsLandWhereTheCameraSeesThem) {
    for (const Pose& pose : kPoses) {
        SCOPED_TRACE(pose.name);
        const Quat q = Quat::euler(pose.euler);
        const CameraView v = makeView(pose.position, q, 60, 16.0f / 9.0f, 0.1f, 300);
        const Vec3 ahead = pose.position + v.forward() * 10;

        const auto centre = project(v, ahead);
        EXPECT_TRUE(centre.inFront);
        EXPECT_NEAR(centre.viewport.x, 0.5f, 1e-4f);
        EXPECT_NEAR(centre.viewport.y, 0.5f, 1e-4f);
        EXPECT_NEAR(centre.depth, 10, 1e-3f);

        const auto right = project(v, ahead + v.right());
        EXPECT_GT(right.viewport.x, 0.5f) << "the camera's right is the screen's right";
        EXPECT_NEAR(right.viewport.y, 0.5f, 1e-4f);
        const auto up = project(v, ahead + v.up());
        EXPECT_GT(up.viewport.y, 0.5f) << "the camera's up is the screen's top";
        EXPECT_NEAR(up.viewport.x, 0.5f, 1e-4f);

        EXPECT_FALSE(project(v, pose.position - v.forward() * 5).inFront);
    }
}

TEST(ViewTest, NearAndFarPlanesBoundTheDepthRange) {
    const CameraView v = makeView({1, 2, 3}, Quat::euler(0, 45, 0), 70, 1.5f, 0.5f, 200);
    auto ndcDepth = [&](float distance) {
        const Vec3 p = v.position + v.forward() * distance;
        const auto c = v.viewProjection * desktop::Vec4{p.x, p.y, p.z, 1};
        return c.z / c.w;
    };
    EXPECT_NEAR(ndcDepth(0.5f), -1, 1e-4f);
    EXPECT_NEAR(ndcDepth(200), 1, 1e-3f);
    EXPECT_LT(ndcDepth(10), ndcDepth(20)) << "farther is deeper";
}

// The game's own camera ray (what the crosshair and the bot shoot along) and the renderer's
// projection agree on where every viewport point is.
TEST(ViewTest, ProjectionMatchesTheCamerasViewportRay) {
    Engine engine;
    SceneObject& o = engine.createObject("Camera");
    o.transform().setPosition({2, 1.7f, -5});
    o.transform().setRotation(Quat::euler(12, -35, 0));
    auto& camera = o.addComponent<Camera>();
    camera.fieldOfView = 50;
    camera.aspect = 4.0f / 3.0f;
    const CameraView v = desktop::makeView(camera, camera.aspect);
    for (Vec2 p : {Vec2{0.5f, 0.5f}, Vec2{0.1f, 0.9f}, Vec2{0.95f, 0.2f}, Vec2{0.3f, 0.6f}}) {
        Vec3 origin, direction;
        camera.viewportRay(p, origin, direction);
        const auto back = project(v, origin + direction * 7);
        EXPECT_NEAR(back.viewport.x, p.x, 1e-4f);
        EXPECT_NEAR(back.viewport.y, p.y, 1e-4f);
    }
}

TEST(ViewTest, BrokenCameraValuesStillGiveAUsableView) {
    const CameraView v = makeView({}, Quat::identity(), NAN, 0, -1, 0);
    const auto c = project(v, {0, 0, 5});
    EXPECT_TRUE(c.inFront);
    EXPECT_NEAR(c.viewport.x, 0.5f, 1e-4f);
    EXPECT_TRUE(std::isfinite(c.viewport.y));
}

const char* shapeName(MeshRenderer::Shape s) {
    switch (s) {
        case MeshRenderer::Shape::Box:
            return "box";
        case MeshRenderer::Shape::Sphere:
            return "sphere";
        case MeshRenderer::Shape::Capsule:
            return "capsule";
        case MeshRenderer::Shape::Cylinder:
            return "cylinder";
        case MeshRenderer::Shape::Plane:
            return "plane";
    }
    return "?";
}

// Shapes come in the unit sizes the colliders assume: box and sphere colliders of the
// default size, a capsule collider of radius 0.5 and height 2, fit the meshes exactly.
TEST(ShapeTest, ShapesHaveTheirUnitSizes) {
    struct Case {
        MeshRenderer::Shape shape;
        Vec3 half;
    };
    const Case cases[] = {
        {MeshRenderer::Shape::Box, {0.5f, 0.5f, 0.5f}},
        {MeshRenderer::Shape::Sphere, {0.5f, 0.5f, 0.5f}},
        {MeshRenderer::Shape::Capsule, {0.5f, 1.0f, 0.5f}},
        {MeshRenderer::Shape::Cylinder, {0.5f, 0.5f, 0.5f}},
        {MeshRenderer::Shape::Plane, {0.5f, 0.0f, 0.5f}},
    };
    for (int m = 0; m < desktop::kMeshCount; ++m) {
        const Case& c = cases[static_cast<int>(desktop::meshShape(m))];
        ASSERT_EQ(c.shape, desktop::meshShape(m));
        SCOPED_TRACE(std::string(shapeName(c.shape)) +
                     (desktop::meshDetail(m) == desktop::Detail::Far ? ", far" : ", near"));
        const desktop::MeshData mesh = desktop::buildShape(c.shape, desktop::meshDetail(m));
        ASSERT_FALSE(mesh.indices.empty());
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        Vec3 extent;
        for (const auto& vertex : mesh.vertices) {
            extent = {std::max(extent.x, std::abs(vertex.position.x)),
                      std::max(extent.y, std::abs(vertex.position.y)),
                      std::max(extent.z, std::abs(vertex.position.z))};
            EXPECT_NEAR(vertex.normal.length(), 1, 1e-4f);
        }
        EXPECT_NEAR(extent.x, c.half.x, 1e-4f);
        EXPECT_NEAR(extent.y, c.half.y, 1e-4f);
        EXPECT_NEAR(extent.z, c.half.z, 1e-4f);
        for (std::uint16_t i : mesh.indices)
            EXPECT_LT(i, mesh.vertices.size());
    }
}

// Every triangle that faces the camera must come out with the winding GL is told is the
// front, or culling would hollow the world out (or, with a mirrored view, show insides).
TEST(ShapeTest, TrianglesFacingTheCameraWindTheWayGlKeeps) {
    const Vec3 placeAt{1, 0.5f, 6};
    const Quat turn = Quat::euler(20, 35, 10);
    const Vec3 size{1.5f, 2, 0.8f};
    int checked[desktop::kMeshCount] = {};
    for (const Pose& pose : kPoses) {
        const CameraView v = makeView(pose.position, Quat::lookRotation(placeAt - pose.position),
                                      60, 1.6f, 0.05f, 500);
        for (int s = 0; s < desktop::kMeshCount; ++s) {
            const auto shape = desktop::meshShape(s);
            SCOPED_TRACE(std::string(pose.name) + ", " + shapeName(shape) + " #" +
                         std::to_string(s));
            const desktop::MeshData mesh = desktop::buildShape(shape, desktop::meshDetail(s));
            for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
                Vec3 world[3], outward;
                Vec2 screen[3];
                for (int k = 0; k < 3; ++k) {
                    const auto& vertex = mesh.vertices[mesh.indices[t + k]];
                    world[k] = desktop::placePoint(vertex.position, placeAt, turn, size);
                    screen[k] = project(v, world[k]).viewport;
                    // The shape's own outward normal, placed as the vertex shader places it.
                    const Vec3 n = vertex.normal;
                    outward += turn * Vec3{n.x / size.x, n.y / size.y, n.z / size.z};
                }
                // The winding agrees with the shape's own outward normals...
                const Vec3 face = cross(world[1] - world[0], world[2] - world[0]).normalized();
                EXPECT_GT(dot(face, outward), 0) << "triangle " << t / 3 << " is wound inwards";
                // ...and a triangle turned towards the eye shows with GL's front winding.
                const float facing = dot(face, (v.position - world[0]).normalized());
                if (std::abs(facing) < 0.05f) continue;  // edge-on: either way is fine
                const float area = (screen[1].x - screen[0].x) * (screen[2].y - screen[0].y) -
                                   (screen[2].x - screen[0].x) * (screen[1].y - screen[0].y);
                const bool clockwise = area < 0;
                EXPECT_EQ(clockwise == desktop::kFrontFacesClockwise, facing > 0)
                    << "triangle " << t / 3;
                ++checked[s];
            }
        }
    }
    for (int s = 0; s < desktop::kMeshCount; ++s)
        EXPECT_GT(checked[s], 0) << shapeName(desktop::meshShape(s)) << " #" << s;
}

}  // namespace
}  // namespace sl::test
