#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/desktop/render_batch.h"
#include "platform/desktop/view_math.h"
#include "platform/kit/weapons/effects.h"

namespace sl::desktop {

struct ColourVertex {
    Vec3 position;
    Color colour;
};

// The combat effects of a frame turned into drawable pieces: glowing spheres (flashes,
// explosions) for the instanced pass and camera-facing strips (tracers, sparks, blood) as
// plain triangles. Spreads come from the effect's own position, never from the game's random
// numbers, so drawing does not change how a seeded run plays.
class EffectGeometry {
public:
    void build(const std::vector<Effects::Effect>& effects, const CameraView& view);

    const ShapeLists& spheres() const { return spheres_; }
    const std::vector<ColourVertex>& triangles() const { return triangles_; }

private:
    void tracer(const Effects::Effect& e, float fade);
    void impact(const Effects::Effect& e, float fade, Color colour);
    void blood(const Effects::Effect& e, float fade);
    void glow(const Effects::Effect& e, float t);
    void strip(Vec3 a, Vec3 b, float width, Color ca, Color cb);
    void billboard(Vec3 centre, float radius, Color colour);

    CameraView view_;
    ShapeLists spheres_;
    std::vector<ColourVertex> triangles_;
};

}  // namespace sl::desktop
