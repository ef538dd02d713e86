#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/desktop/effect_geometry.h"
#include "platform/desktop/render_batch.h"
#include "platform/desktop/view_math.h"
#include "platform/kit/weapons/effects.h"

namespace sl {
class PhysicsWorld;
}

namespace sl::desktop {

// What outlasts the kit's brief combat effects, kept by the renderer alone (the game never
// sees it): bullet holes and blood on the ground that fade away, dust puffs where rounds
// strike, smoke, fire and a scorch mark after a blast, and the player's spent cases. New
// effects are picked up by the kit's running counts, so each one leaves its marks once.
class LastingEffects {
public:
    struct Decal {
        Vec3 centre, normal;
        float size = 0.1f;
        Color colour;
        float age = 0, life = 20;
        std::uint32_t seed = 0;
        bool splatter = false;  // blood: blobs round the centre; else a hole with a rim
    };
    struct Puff {
        Vec3 position, velocity;
        float size = 0.2f, grow = 0.5f;  // metres, metres a second
        Color colour;
        float age = 0, life = 1;  // below 0: not yet out
    };
    struct Casing {
        Vec3 position, velocity, axis;
        float angle = 0, spin = 0;
        float floor = 0;  // where it comes to rest
        float age = 0;
    };

    static constexpr std::size_t kMaxDecals = 160;
    static constexpr std::size_t kMaxPuffs = 320;
    static constexpr std::size_t kMaxCasings = 40;
    static constexpr float kCasingLife = 1.6f;

    // Marks for the effects added since the last call, then everything ages by `dt` (0 while
    // the game is paused). `physics` finds the ground under blood and blasts; without it they
    // leave no ground mark.
    void update(const Effects& effects, float dt, const CameraView& view,
                const PhysicsWorld* physics);
    // Decals and puffs as blended triangles (appended), cases as opaque boxes.
    void build(const CameraView& view, std::vector<ColourVertex>& triangles,
               ShapeLists& solids) const;
    void clear();

    const std::vector<Decal>& decals() const { return decals_; }
    const std::vector<Puff>& puffs() const { return puffs_; }
    const std::vector<Casing>& casings() const { return casings_; }

private:
    void take(const Effects::Effect& e, const CameraView& view, const PhysicsWorld* physics);
    void groundMark(Vec3 from, float size, Color colour, float life, bool splatter,
                    std::uint32_t seed, const PhysicsWorld* physics);
    void puff(const Puff& p);

    std::vector<Decal> decals_;
    std::vector<Puff> puffs_;
    std::vector<Casing> casings_;
    std::size_t seen_[5] = {};
    std::uint32_t counter_ = 0;
};

}  // namespace sl::desktop
