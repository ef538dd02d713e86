// The pieces of the shaded look that need no window: the sun's view fitted round the camera,
// the surface textures, the shadow casters gathered for the sun and the first-run quality.
#include <gtest/gtest.h>

#include <cmath>

#include "_Scripts/StoreKeys.h"
#include "platform/core/engine.h"
#include "platform/core/mesh_renderer.h"
#include "platform/desktop/lasting_effects.h"
#include "platform/desktop/material_textures.h"
#include "platform/desktop/render_batch.h"
#include "platform/desktop/render_quality.h"
#include "platform/desktop/shadow_fit.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"

namespace sl::test {
namespace {

using desktop::CameraView;
using desktop::Vec4;
using Surface = MeshRenderer::Surface;

Vec4 clipOf(const desktop::Mat4& m, Vec3 p) {
    return m * Vec4{p.x, p.y, p.z, 1};
}

bool insideUnitCube(Vec4 c, float slack = 1e-4f) {
    return std::abs(c.x) <= 1 + slack && std::abs(c.y) <= 1 + slack && c.z >= -1 - slack &&
           c.z <= 1 + slack;
}

struct FitCase {
    const char* name;
    Vec3 eye;
    Vec3 euler;  // camera pitch, yaw, roll
    float fov, aspect;
    Vec3 sun;  // direction the light travels
    float distance;
};

class ShadowFitTest : public ::testing::TestWithParam<FitCase> {};

// Every point of the shadowed slice of the view lands in the map, whichever way the camera
// looks and the sun shines, and the texel matches the map's size.
TEST_P(ShadowFitTest, CoversTheViewSlice) {
    const FitCase& c = GetParam();
    const CameraView view = desktop::makeView(c.eye, Quat::euler(c.euler.x, c.euler.y, c.euler.z),
                                              c.fov, c.aspect, 0.05f, 500);
    const auto fit = desktop::fitShadow(view, c.sun, c.distance, 1024, 50);
    for (const Vec3& p : desktop::frustumCorners(view, view.nearClip, c.distance))
        EXPECT_TRUE(insideUnitCube(clipOf(fit.viewProjection, p))) << c.name;
    // Points inside the slice, not only its corners.
    for (float t : {0.1f, 0.5f, 0.9f}) {
        const Vec3 p = view.position + view.forward() * (c.distance * t);
        EXPECT_TRUE(insideUnitCube(clipOf(fit.viewProjection, p))) << c.name;
    }
    EXPECT_NEAR(fit.texel, 2 * fit.radius / 1024, 1e-5f);
    // A caster up to the reach towards the sun is still in the depth range.
    const Vec3 caster = fit.centre - c.sun.normalized() * (fit.radius + 45);
    EXPECT_TRUE(insideUnitCube(clipOf(fit.viewProjection, caster))) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Views, ShadowFitTest,
    ::testing::Values(
        FitCase{"level, noon", {0, 1.7f, 0}, {0, 0, 0}, 60, 16.f / 9, {0, -1, 0}, 40},
        FitCase{"looking down, low sun",
                {5, 10, -3},
                {70, 30, 0},
                75,
                16.f / 9,
                {0.9f, -0.2f, 0.3f},
                38},
        FitCase{"rolled, narrow aim",
                {-20, 2, 40},
                {-10, 200, 25},
                22,
                4.f / 3,
                {-0.35f, -0.8f, 0.5f},
                60},
        FitCase{
            "wide, sun along the view", {0, 1.7f, 0}, {5, 0, 0}, 100, 21.f / 9, {0, -0.3f, 1}, 50}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// Turning on the spot keeps the covered size, and a small step moves the map in whole
// texels: shadow edges do not swim or shimmer as the player looks round.
TEST(ShadowFitStability, SizeHoldsAsTheCameraTurnsAndTheCentreSnapsToTexels) {
    const Vec3 sun = Vec3{0.3f, -0.8f, 0.5f}.normalized();
    const auto at = [&](float yaw, Vec3 eye) {
        return desktop::fitShadow(
            desktop::makeView(eye, Quat::euler(10, yaw, 0), 60, 16.f / 9, 0.05f, 500), sun, 40,
            1024, 50);
    };
    const auto a = at(0, {0, 1.7f, 0});
    for (float yaw : {37.0f, 90.0f, 181.0f, 300.0f})
        EXPECT_FLOAT_EQ(at(yaw, {0, 1.7f, 0}).radius, a.radius);
    const auto b = at(0, {0.013f, 1.7f, 0.021f});
    // Both centres sit on the same texel grid across the light.
    const Vec4 ca = clipOf(a.viewProjection, b.centre);
    const float texelsX = (ca.x * a.radius) / a.texel, texelsY = (ca.y * a.radius) / a.texel;
    EXPECT_NEAR(texelsX, std::round(texelsX), 1e-2f);
    EXPECT_NEAR(texelsY, std::round(texelsY), 1e-2f);
}

// Same seed, same texture; another seed, another one; every mip halves down to one texel.
TEST(SurfaceTextures, DeterministicFromTheSeedWithAFullMipChain) {
    for (int s = 1; s < MeshRenderer::kSurfaceCount; ++s) {
        const auto surface = static_cast<Surface>(s);
        const auto a = desktop::makeSurfaceTexture(surface, 7, 64);
        const auto b = desktop::makeSurfaceTexture(surface, 7, 64);
        const auto c = desktop::makeSurfaceTexture(surface, 8, 64);
        EXPECT_EQ(a.levels, b.levels) << s;
        EXPECT_NE(a.levels.front(), c.levels.front()) << s;
        ASSERT_EQ(a.levels.size(), 7u) << s;  // 64, 32, ... 1
        for (std::size_t l = 0; l < a.levels.size(); ++l) {
            const std::size_t side = 64u >> l;
            EXPECT_EQ(a.levels[l].size(), side * side * 4) << s << " level " << l;
        }
    }
}

// The palette colour stays the base: each surface only shades it a little on average, and
// carries some relief for the detail normal (Plain carries none).
TEST(SurfaceTextures, ShadeAroundTheBaseColourWithRelief) {
    for (int s = 0; s < MeshRenderer::kSurfaceCount; ++s) {
        const auto t = desktop::makeSurfaceTexture(static_cast<Surface>(s), 1, 64);
        const auto& top = t.levels.back();  // the 1x1 mip: the average
        EXPECT_NEAR(top[0] / 128.0, 1.0, 0.25) << s;
        const auto& base = t.levels.front();
        int tilted = 0;
        for (std::size_t i = 0; i < base.size(); i += 4)
            tilted += std::abs(base[i + 1] - 128) > 8 || std::abs(base[i + 2] - 128) > 8;
        if (s == 0)
            EXPECT_EQ(tilted, 0);
        else
            EXPECT_GT(tilted, 0) << s;
    }
    // Not a power of two: rounded up rather than giving a mip chain that does not halve.
    EXPECT_EQ(desktop::makeSurfaceTexture(Surface::Brick, 1, 100).size, 128);
}

// The sun's casters: opaque, shadow-casting, non-glowing pieces inside its view, whether or not
// the camera sees them (a wall behind the player still throws its shadow forward).
TEST(ShadowCasters, GatheredInsideTheSunsViewOnly) {
    Engine engine;
    auto add = [&](const char* name, Vec3 at) -> MeshRenderer& {
        SceneObject& o = engine.createObject(name);
        o.transform().setPosition(at);
        return o.addComponent<MeshRenderer>(MeshRenderer::Shape::Box, Color::white());
    };
    add("In front", {0, 0.5f, 5});
    add("Behind", {0, 0.5f, -5});
    add("Far away", {0, 0.5f, 400});
    add("No shadow", {1, 0.5f, 5}).castShadows = false;
    add("Lamp", {2, 0.5f, 5}).material = MeshRenderer::Material::Emissive;
    add("Glass", {3, 0.5f, 5}).color = Color(1, 1, 1, 0.5f);
    const CameraView view =
        desktop::makeView({0, 1.7f, 0}, Quat::identity(), 60, 16.f / 9, 0.05f, 500);
    const auto fit = desktop::fitShadow(view, {0.2f, -1, 0.3f}, 20, 1024, 30);
    CameraView sun;
    sun.viewProjection = fit.viewProjection;
    desktop::RenderBatches batches;
    batches.collect(engine, view, sun);
    EXPECT_EQ(batches.shadow.count(MeshRenderer::Shape::Box), 2u);  // in front, behind
    EXPECT_EQ(batches.world.count(MeshRenderer::Shape::Box), 4u);
    EXPECT_EQ(batches.world.count(MeshRenderer::Shape::Box, true), 1u);
}

TEST(Quality, NamesStoredValuesAndTheFirstRunsPick) {
    EXPECT_EQ(desktop::parseQuality("low"), desktop::Quality::Low);
    EXPECT_EQ(desktop::parseQuality("high"), desktop::Quality::High);
    EXPECT_FALSE(desktop::parseQuality("ultra"));
    EXPECT_FALSE(desktop::parseQuality("Medium"));
    EXPECT_STREQ(desktop::qualityName(desktop::Quality::Medium), "medium");
    EXPECT_EQ(desktop::qualityFromIndex(2), desktop::Quality::High);
    EXPECT_FALSE(desktop::qualityFromIndex(3));
    EXPECT_FALSE(desktop::qualityFromIndex(-1));
    // The game's settings write the key the window reads.
    EXPECT_STREQ(game::keys::Render_Quality, desktop::kQualityKey);
    EXPECT_STREQ(desktop::kQualityKey, "Render_Quality");

    struct Run {
        double warmUp, measured;  // seconds a frame
        desktop::Quality expected;
    };
    for (const Run& r :
         {Run{1.0, 1 / 200.0, desktop::Quality::High},
          Run{0.01, 1 / 70.0, desktop::Quality::Medium},
          Run{1 / 200.0, 1 / 30.0, desktop::Quality::Low}, Run{0.01, 2.0, desktop::Quality::Low}}) {
        desktop::QualityPicker picker;
        std::optional<desktop::Quality> pick;
        int frames = 0;
        for (; !pick && frames < 1000; ++frames)
            pick = picker.frame(frames < desktop::QualityPicker::kWarmUpFrames ? r.warmUp
                                                                               : r.measured);
        ASSERT_TRUE(pick);
        EXPECT_EQ(*pick, r.expected) << r.measured;
        EXPECT_EQ(frames,
                  desktop::QualityPicker::kWarmUpFrames + desktop::QualityPicker::kMeasuredFrames);
        EXPECT_FALSE(picker.frame(r.measured));  // settled once
    }
}

// --- lasting marks ---------------------------------------------------------------------------

class LastingTest : public ::testing::Test {
protected:
    LastingTest() {
        SceneObject& floor = engine.createObject("Floor");
        floor.transform().setPosition({0, -0.5f, 0});
        floor.addComponent<BoxCollider>(Vec3{40, 1, 40});
        engine.frame(kFrame);
    }
    Effects& fx() { return engine.service<Effects>(); }
    void add(Effects::Kind kind, Vec3 at, Vec3 end = {}, bool byPlayer = false) {
        Effects::Effect e;
        e.kind = kind;
        e.start = at;
        e.end = end;
        e.byPlayer = byPlayer;
        e.lifetime = 0.2f;
        e.size = 1.5f;
        e.colour = Color(1, 0.6f, 0.2f, 1);
        fx().add(e);
    }
    void step(float seconds) {
        for (float t = 0; t < seconds; t += kFrame)
            marks.update(fx(), kFrame, view, &PhysicsWorld::of(engine));
    }
    static constexpr float kFrame = 1.0f / 60.0f;
    Engine engine;
    CameraView view = desktop::makeView({0, 1.7f, -5}, Quat::identity(), 60, 16.f / 9, 0.05f, 500);
    desktop::LastingEffects marks;
};

// A round on a wall leaves one hole on the wall's face, still there after its spark is gone,
// fading at the end of its life and then removed.
TEST_F(LastingTest, ABulletHoleStaysOnTheFaceThenFadesAway) {
    add(Effects::Kind::Impact, {1, 1, 4}, {0, 0, -1});
    step(kFrame);
    step(kFrame);  // seen once only
    ASSERT_EQ(marks.decals().size(), 1u);
    const auto hole = marks.decals()[0];
    EXPECT_NEAR(dot(hole.normal, Vec3{0, 0, -1}), 1, 1e-4f);
    EXPECT_LT(hole.centre.z, 4.0f) << "just proud of the wall";
    EXPECT_FALSE(marks.puffs().empty()) << "dust where it struck";
    auto alphaOf = [&] {
        std::vector<desktop::ColourVertex> tris;
        desktop::ShapeLists solids;
        marks.build(view, tris, solids);
        float most = 0;
        for (const auto& v : tris)
            most = std::max(most, v.colour.a);
        return most;
    };
    step(5);
    const float early = alphaOf();
    step(hole.life * 0.9f - 5);
    EXPECT_LT(alphaOf(), early * 0.5f) << "fading near the end";
    step(hole.life * 0.15f);
    EXPECT_TRUE(marks.decals().empty());
}

// Blood runs to the floor under the hit; a blast scorches the floor and leaves smoke that
// rises; the player's shots throw out cases that land and are cleared; other shots do not.
TEST_F(LastingTest, BloodAndBlastsMarkTheGroundAndShotsThrowCases) {
    add(Effects::Kind::Blood, {2, 1.4f, 6});
    add(Effects::Kind::Explosion, {-3, 0.5f, 8});
    add(Effects::Kind::MuzzleFlash, {0.2f, 1.5f, -4.5f}, {}, true);
    add(Effects::Kind::MuzzleFlash, {5, 1.5f, 9}, {}, false);
    step(kFrame);
    ASSERT_EQ(marks.decals().size(), 2u);
    for (const auto& d : marks.decals()) {
        EXPECT_NEAR(d.centre.y, 0.01f, 0.005f) << "on the floor";
        EXPECT_NEAR(d.normal.y, 1, 1e-3f);
    }
    EXPECT_NEAR(marks.decals()[0].centre.x, 2, 1e-3f);
    ASSERT_EQ(marks.casings().size(), 1u);
    const float smokeStart = marks.puffs().back().position.y;
    step(1.2f);
    EXPECT_GT(marks.puffs().back().position.y, smokeStart + 0.5f) << "smoke rises";
    ASSERT_EQ(marks.casings().size(), 1u);
    EXPECT_NEAR(marks.casings()[0].position.y, 0.1f, 0.11f) << "the case lies on the floor";
    step(1.0f);
    EXPECT_TRUE(marks.casings().empty());
}

// However long the fight, the marks are bounded: the oldest make room.
TEST_F(LastingTest, TheOldestMarksMakeRoom) {
    for (int i = 0; i < 400; ++i) {
        add(Effects::Kind::Impact, {static_cast<float>(i % 20), 1, 10}, {0, 0, -1});
        if (i % 50 == 49) step(kFrame);
    }
    step(kFrame);
    EXPECT_EQ(marks.decals().size(), desktop::LastingEffects::kMaxDecals);
    EXPECT_LE(marks.puffs().size(), desktop::LastingEffects::kMaxPuffs);
}

}  // namespace
}  // namespace sl::test
