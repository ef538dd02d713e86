#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/service.h"

namespace sl {

class Engine;

// Short-lived combat effects (tracers, sparks, blood, muzzle flashes, explosions) as plain
// records: engine.service<Effects>(). The renderer draws them and tests read them; each one
// ages in scaled time, so a paused game freezes them in the air.
class Effects : public Service {
public:
    enum class Kind { Tracer, Impact, Blood, MuzzleFlash, Explosion };

    struct Effect {
        Kind kind = Kind::Impact;
        Vec3 start;
        Vec3 end;  // a tracer's far end; the surface normal of an impact; unused otherwise
        Color colour;
        float age = 0;
        float lifetime = 0.1f;
        float size = 0.1f;  // metres: a flash's or an explosion's radius, a spark's size
        bool byPlayer = false;
    };

    explicit Effects(Engine& engine);

    void add(const Effect& effect);
    const std::vector<Effect>& active() const { return effects_; }
    std::size_t count(Kind kind) const;
    // Every effect ever added, also the expired ones (tests and benchmarks).
    std::size_t added(Kind kind) const;
    void clear();

    // Past this the oldest effects make room: a firefight never grows without bound.
    static constexpr std::size_t kMaxEffects = 1024;

    void lateFrame() override;
    void sceneReplaced() override { effects_.clear(); }

private:
    Engine& engine_;
    std::vector<Effect> effects_;
    std::size_t addedByKind_[5] = {};
};

}  // namespace sl
