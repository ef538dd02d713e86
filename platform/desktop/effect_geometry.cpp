/*
 * Rebuilds the geometry of all effects on each build(): glows become spheres in spheres_, while
 * streaks and spots become quads of two triangles in triangles_. An effect's age over its lifetime
 * gives t from 0 to 1, and the fade 1 - t thins its alpha. The quads are turned towards view_, so
 * build() stores the view before it makes any shape.
 */
#include "platform/desktop/effect_geometry.h"

#include <cmath>
#include <cstdint>

namespace sl::desktop {
namespace {

Color withAlpha(Color c, float a) {
    return {c.r, c.g, c.b, clamp01(c.a * a)};
}

// A repeatable pseudo-random unit vector per effect and piece.
Vec3 scatter(Vec3 seed, int piece) {
    std::uint32_t h = 2166136261u;
    for (float f : {seed.x, seed.y, seed.z, static_cast<float>(piece)}) {
        // Coordinates count to the thousandth: 1.2345 goes in as 1234, so seeds that differ by
        // less can give the same vector.
        std::uint32_t bits = static_cast<std::uint32_t>(static_cast<std::int32_t>(f * 1000.0f));
        h = (h ^ bits) * 16777619u;
        h ^= h >> 13;
    }
    auto unit = [&](int shift) {
        // Each axis takes ten bits of the hash: 0 becomes -1 and 1023 becomes 1.
        return static_cast<float>((h >> shift) & 0x3ff) / 1023.0f * 2.0f - 1.0f;
    };
    return Vec3{unit(0), unit(10), unit(20)}.normalized();
}

}  // namespace

void EffectGeometry::build(const std::vector<Effects::Effect>& effects, const CameraView& view) {
    view_ = view;
    spheres_.clear();
    triangles_.clear();
    for (const Effects::Effect& e : effects) {
        // An effect without a lifetime counts as over: t is 1, the fade is 0 and it is skipped.
        const float t = e.lifetime > 0 ? clamp01(e.age / e.lifetime) : 1.0f;
        const float fade = 1.0f - t;
        if (fade <= 0) continue;
        switch (e.kind) {
            case Effects::Kind::Tracer:
                tracer(e, fade);
                break;
            case Effects::Kind::Impact:
                impact(e, fade, e.colour);
                break;
            case Effects::Kind::Blood:
                blood(e, fade);
                break;
            case Effects::Kind::MuzzleFlash:
            case Effects::Kind::Explosion:
                glow(e, t);
                break;
        }
    }
}

void EffectGeometry::tracer(const Effects::Effect& e, float fade) {
    // Bright at the far end, thin at the gun: it reads as a round flying away.
    strip(e.start, e.end, 0.03f, withAlpha(e.colour, 0.2f * fade), withAlpha(e.colour, fade));
}

void EffectGeometry::impact(const Effects::Effect& e, float fade, Color colour) {
    // Here `end` holds a surface direction, not a point; when it is nearly zero, up is used.
    const Vec3 normal = e.end.sqrLength() > 1e-6f ? e.end.normalized() : Vec3::up();
    // The streaks lengthen as they fade: size 0.1 reaches 0.15 at first and nears 0.35 at the end.
    const float reach = std::max(e.size, 0.02f) * (1.5f + 2.0f * (1.0f - fade));
    for (int i = 0; i < 5; ++i) {
        // Scaled by 0.8, the scatter cannot cancel the normal, so each streak points away from the
        // surface.
        const Vec3 dir = (normal + scatter(e.start, i) * 0.8f).normalized();
        strip(e.start + dir * reach * 0.3f, e.start + dir * reach, std::max(e.size, 0.02f) * 0.25f,
              withAlpha(colour, fade), withAlpha(colour, 0.0f));
    }
    billboard(e.start + normal * 0.01f, std::max(e.size, 0.02f) * 0.6f, withAlpha(colour, fade));
}

void EffectGeometry::blood(const Effects::Effect& e, float fade) {
    const Vec3 normal = e.end.sqrLength() > 1e-6f ? e.end.normalized() : Vec3::up();
    const float size = std::max(e.size, 0.03f);
    for (int i = 0; i < 4; ++i) {
        // The drops start together at the hit point and spread as the fade falls: with size 0.1
        // and fade 0.5 the offset is 0.1 times the summed directions.
        const Vec3 drift = (normal + scatter(e.start, i)) * size * (1.0f - fade) * 2.0f;
        billboard(e.start + drift, size * (0.5f + 0.2f * i), withAlpha(e.colour, fade));
    }
}

void EffectGeometry::glow(const Effects::Effect& e, float t) {
    const bool explosion = e.kind == Effects::Kind::Explosion;
    // A flash is biggest at once; an explosion swells, then thins out.
    const float grow = explosion ? 0.35f + 0.65f * std::sqrt(t) : 1.0f - 0.4f * t;
    // An explosion of size 2 starts at radius 0.7, has 1.35 at t = 0.25 and nears 2; a flash
    // shrinks towards 0.6 of its size.
    const float radius = std::max(e.size, 0.01f) * grow;
    const float fade = 1.0f - t;
    spheres_.add(MeshRenderer::Shape::Sphere,
                 makeInstance(e.start, Quat::identity(), Vec3::one() * (radius * 2.0f),
                              withAlpha(e.colour, explosion ? fade * 0.85f : fade * 0.9f),
                              MeshRenderer::Material::Emissive));
    if (explosion) {
        const Color core{1.0f, 0.95f, 0.7f, 1.0f};
        // The core is about half as wide and goes out sooner: at fade 0.5 its alpha is 0.25, while
        // the outer sphere's factor is 0.425.
        spheres_.add(MeshRenderer::Shape::Sphere,
                     makeInstance(e.start, Quat::identity(), Vec3::one() * (radius * 1.1f),
                                  withAlpha(core, fade * fade), MeshRenderer::Material::Emissive));
    }
}

void EffectGeometry::strip(Vec3 a, Vec3 b, float width, Color ca, Color cb) {
    const Vec3 along = b - a;
    // Ends that coincide give no direction to build a side from.
    if (along.sqrLength() < 1e-10f) return;
    // The side is at right angles to both the strip and the line to the camera, so the flat of the
    // strip faces the viewer.
    Vec3 side = cross(along, view_.position - (a + b) * 0.5f).normalized();
    // A strip seen end-on gives no usable cross product, so the camera's right stands in.
    if (side.sqrLength() < 0.5f) side = view_.right();
    side *= width * 0.5f;
    const ColourVertex q[4] = {{a - side, ca}, {a + side, ca}, {b + side, cb}, {b - side, cb}};
    triangles_.insert(triangles_.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
}

void EffectGeometry::billboard(Vec3 centre, float radius, Color colour) {
    // Spanned by the camera's own right and up, the square stays parallel to the screen.
    const Vec3 r = view_.right() * radius, u = view_.up() * radius;
    const ColourVertex q[4] = {{centre - r - u, colour},
                               {centre + r - u, colour},
                               {centre + r + u, colour},
                               {centre - r + u, colour}};
    triangles_.insert(triangles_.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
}

}  // namespace sl::desktop
