// Gathering a scene into instanced draws, and the combat effects into drawable pieces.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/core/mesh_renderer.h"
#include "platform/desktop/effect_geometry.h"
#include "platform/desktop/render_batch.h"
#include "tests/support/frames.h"

namespace sl::test {
namespace {

using Shape = MeshRenderer::Shape;
using desktop::meshIndex;

// GoogleTest builds a new fixture for each test, so every test starts with an empty scene and
// batches that have collected nothing.
class BatchTest : public ::testing::Test {
protected:
    // Returns the renderer rather than its object, so a caller can set viewModel or material
    // directly and reach the scene object through object(). A null parent leaves the object
    // without one.
    MeshRenderer& add(const std::string& name, Shape shape, Color colour = Color::white(),
                      SceneObject* parent = nullptr) {
        return engine.createObject(name, parent).addComponent<MeshRenderer>(shape, colour);
    }
    Engine engine;
    desktop::RenderBatches batches;
};

TEST_F(BatchTest, OneDrawPerShapeLayerAndBlendHoweverManyPrimitives) {
    for (int i = 0; i < 300; ++i)
        add("Crate " + std::to_string(i), Shape::Box);
    for (int i = 0; i < 40; ++i)
        add("Head " + std::to_string(i), Shape::Sphere);
    // Half alpha sends this capsule to the blended side, which is why it is counted with true as
    // the second argument below and makes up a draw of its own.
    add("Smoke", Shape::Capsule, Color(1, 1, 1, 0.5f));
    // View models go into a batch set of their own. If this box landed in the world set, the box
    // count there would be 301 and not 300.
    add("Gun", Shape::Box).viewModel = true;
    add("Hand", Shape::Capsule).viewModel = true;
    // Not drawn: a hidden object, a child of a hidden parent, a disabled renderer, an invisible
    // colour, a position gone bad.
    add("Hidden", Shape::Box).object().setActive(false);
    // The sphere and its renderer stay switched on themselves; only the parent is inactive. The
    // sphere count of exactly 40 shows that collecting looks at the ancestors' state too.
    SceneObject& shelf = engine.createObject("Shelf");
    add("On shelf", Shape::Sphere, Color::white(), &shelf);
    shelf.setActive(false);
    add("Off", Shape::Box).setEnabled(false);
    add("Clear", Shape::Box, Color(1, 1, 1, 0));
    // Everything else about this box is drawable, so only the NaN coordinate can keep it out.
    add("Lost", Shape::Box).object().transform().setPosition({NAN, 0, 0});

    batches.collect(engine);
    EXPECT_EQ(batches.world.count(Shape::Box), 300u);
    EXPECT_EQ(batches.world.count(Shape::Sphere), 40u);
    EXPECT_EQ(batches.world.count(Shape::Capsule, true), 1u);
    // One draw each for opaque boxes, opaque spheres and the blended capsule, holding 300 + 40 + 1
    // = 341 instances. The two view models differ in shape, so they need two draws for two
    // instances.
    EXPECT_EQ(batches.world.draws(), 3u);
    EXPECT_EQ(batches.world.instances(), 341u);
    EXPECT_EQ(batches.viewModel.draws(), 2u);
    EXPECT_EQ(batches.viewModel.instances(), 2u);

    // The next frame starts over rather than piling up.
    batches.collect(engine);
    // Had the second collect added to the first, this would be 682.
    EXPECT_EQ(batches.world.instances(), 341u);
}

// The lamp is offset, scaled and parented to a truck that is itself moved, turned and scaled, so
// an instance built from local values, or with the steps in the wrong order, misses the expected
// numbers.
TEST_F(BatchTest, InstancesCarryTheWorldTransformAndLook) {
    SceneObject& truck = engine.createObject("Truck");
    truck.transform().setPosition({10, 0, 5});
    truck.transform().setRotation(Quat::euler(0, 90, 0));
    truck.transform().setLocalScale({2, 2, 2});
    auto& lamp = add("Lamp", Shape::Sphere, Color::hex(0xffcc33), &truck);
    lamp.material = MeshRenderer::Material::Emissive;
    lamp.object().transform().setLocalPosition({0, 1, 1});
    lamp.object().transform().setLocalScale({0.5f, 0.25f, 0.5f});

    batches.collect(engine);
    // The colour has no transparency, so the lamp belongs in the opaque list, which is indexed by
    // mesh. With no view given to collect, the default detail of meshIndex is the one to look
    // under.
    const auto& list = batches.world.opaque[meshIndex(Shape::Sphere)];
    ASSERT_EQ(list.size(), 1u);
    const desktop::Instance& i = list[0];
    const Transform& t = lamp.object().transform();
    EXPECT_NEAR(distance(i.position, t.position()), 0, 1e-4f);
    // Worked by hand, so that the test does not rest on Transform alone: local (0, 1, 1) doubled
    // is (0, 2, 2), the 90 degree turn about y takes z onto x and gives (2, 2, 0), and adding (10,
    // 0, 5) gives (12, 2, 5). The scale is 2 times (0.5, 0.25, 0.5).
    EXPECT_NEAR(distance(i.position, Vec3{12, 2, 5}), 0, 1e-4f);
    EXPECT_NEAR(distance(i.scale, Vec3{1, 0.5f, 1}), 0, 1e-4f);
    EXPECT_NEAR(angleBetween(i.rotation, t.rotation()), 0, 0.01f);
    EXPECT_EQ(i.colour, Color::hex(0xffcc33));
    // The instance holds its material as a float, hence the cast of the enumerator.
    EXPECT_EQ(i.material, static_cast<float>(MeshRenderer::Material::Emissive));
}

// What the camera cannot see is not sent to GL; what it sees even in part is.
TEST_F(BatchTest, PrimitivesOutsideTheViewAreLeftOut) {
    // The eye is at height 1.7 looking along +z, with the near plane at 0.05 and the far plane at
    // 100.
    const auto view = desktop::makeView({0, 1.7f, 0}, Quat::identity(), 60, 16.0f / 9, 0.05f, 100);
    struct Case {
        const char* name;
        Vec3 position;
        Vec3 size;
        bool seen;
    };
    // The two boxes centred on x = 40 differ only in size. The small one starts at x = 39.5, well
    // outside the view at z = 10, while the wall is 70 wide and runs from x = 5 to 75, so its near
    // end shows. A test of centres alone would drop it. The last box surrounds the eye, reaching
    // from z = -0.5 to 0.5 across the near plane.
    const Case cases[] = {
        {"ahead", {0, 1, 10}, {1, 1, 1}, true},
        {"behind", {0, 1, -10}, {1, 1, 1}, false},
        {"far to the right", {40, 1, 10}, {1, 1, 1}, false},
        {"a long wall reaching into view from the right", {40, 1, 10}, {70, 2, 1}, true},
        {"beyond the far plane", {0, 1, 130}, {1, 1, 1}, false},
        {"straddling the near plane", {0, 1.7f, 0}, {1, 1, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& r = add(c.name, Shape::Box);
        r.object().transform().setPosition(c.position);
        r.object().transform().setLocalScale(c.size);
        batches.collect(engine, view);
        EXPECT_EQ(batches.world.instances(), c.seen ? 1u : 0u);
        // The single box is either an instance or counted as culled, so the two numbers add up to
        // one in each case.
        EXPECT_EQ(batches.culled(), c.seen ? 0u : 1u);
        // The cases share one engine. The box is destroyed and a frame run before the next case,
        // because the exact counts above hold only with one box in the scene.
        engine.destroy(r.object());
        engine.frame(sl::test::kFrame);
    }
    auto& gun = add("Gun", Shape::Box);
    gun.viewModel = true;
    gun.object().transform().setPosition({0, 0, -5});  // behind: a view model is never culled
    batches.collect(engine, view);
    EXPECT_EQ(batches.viewModel.instances(), 1u);
}

// Round shapes far off use the coarse mesh; big ones (a tower far off) and near ones the fine.
TEST_F(BatchTest, FarSmallShapesUseTheCoarseMesh) {
    const auto view = desktop::makeView({0, 1.7f, 0}, Quat::identity(), 60, 16.0f / 9, 0.05f, 500);
    struct Case {
        const char* name;
        Vec3 position;
        float size;
        desktop::Detail detail;
    };
    // Size over distance decides, not distance alone: the near head gives 0.3 / 3 = 0.1 and the
    // tower 8 / 60, about 0.13, while the far head gives 0.3 / 60 = 0.005. The tower and the far
    // head are equally far along z yet expect different meshes.
    const Case cases[] = {
        {"a head close by", {0, 1.7f, 3}, 0.3f, desktop::Detail::Near},
        {"a head across the square", {0, 1.7f, 60}, 0.3f, desktop::Detail::Far},
        {"a water tower across the square", {0, 5, 60}, 8, desktop::Detail::Near},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& r = add(c.name, Shape::Sphere);
        r.object().transform().setPosition(c.position);
        r.object().transform().setLocalScale(Vec3::one() * c.size);
        batches.collect(engine, view);
        // Each detail level has its own list, so a sphere given the wrong mesh leaves this one
        // empty.
        EXPECT_EQ(batches.world.opaque[meshIndex(Shape::Sphere, c.detail)].size(), 1u);
        engine.destroy(r.object());
        engine.frame(sl::test::kFrame);
    }
}

TEST(EffectGeometryTest, EachKindOfEffectBecomesItsPieces) {
    using Kind = Effects::Kind;
    struct Case {
        const char* name;
        Kind kind;
        std::size_t spheres, vertices;
    };
    // Flat pieces are counted in vertices, six to a quad made of two triangles: an impact has (5 +
    // 1) * 6 = 36 and blood 4 * 6 = 24. Glows and fireballs are sphere instances and add no
    // vertices.
    const Case cases[] = {
        {"tracer: one strip", Kind::Tracer, 0, 6},
        {"impact: five sparks and a flash", Kind::Impact, 0, 36},
        {"blood: four puffs", Kind::Blood, 0, 24},
        {"muzzle flash: a glow", Kind::MuzzleFlash, 1, 0},
        {"explosion: a fireball and its core", Kind::Explosion, 2, 0},
    };
    const auto view =
        desktop::makeView({0, 1.7f, -10}, Quat::identity(), 60, 16.0f / 9, 0.05f, 500);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Effects::Effect e;
        e.kind = c.kind;
        e.start = {0, 1, 0};
        e.end = c.kind == Kind::Tracer ? Vec3{0, 1, 30} : Vec3{0, 0, -1};
        e.lifetime = 0.2f;
        // A quarter of the lifetime, so the effect is still showing on the first build.
        e.age = 0.05f;
        e.size = 0.3f;
        desktop::EffectGeometry geometry;
        geometry.build({e}, view);
        EXPECT_EQ(geometry.spheres().instances(), c.spheres);
        EXPECT_EQ(geometry.triangles().size(), c.vertices);

        // Spent effects leave nothing behind.
        e.age = e.lifetime;
        // An age equal to the lifetime already counts as spent. Building again in the same
        // geometry also shows that the pieces of the first build are cleared.
        geometry.build({e}, view);
        EXPECT_EQ(geometry.spheres().instances() + geometry.triangles().size(), 0u);
    }
}

TEST(EffectGeometryTest, EffectsFadeAsTheyAge) {
    Effects::Effect flash;
    flash.kind = Effects::Kind::MuzzleFlash;
    flash.colour = Color(1, 0.8f, 0.3f, 1);
    flash.lifetime = 0.1f;
    const auto view = desktop::makeView({0, 0, -5}, Quat::identity(), 60, 1.5f, 0.05f, 500);
    desktop::EffectGeometry geometry;
    // Above any alpha the glow can start with, so the first comparison holds even at age 0, when
    // the flash may still be fully opaque.
    float last = 2;
    // The ages stop short of the 0.1 lifetime, since a spent flash would leave no glow to compare.
    for (float age : {0.0f, 0.03f, 0.06f, 0.09f}) {
        flash.age = age;
        geometry.build({flash}, view);
        // The glow is looked up among the translucent spheres even at age 0, where its colour has
        // full alpha.
        const auto& glow = geometry.spheres().translucent[meshIndex(Shape::Sphere)];
        ASSERT_EQ(glow.size(), 1u);
        EXPECT_LT(glow[0].colour.a, last);
        last = glow[0].colour.a;
    }
}

}  // namespace
}  // namespace sl::test
