#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/physics/physics.h"
#include "platform/physics/world_local.h"
#include "tests/support/frames.h"

namespace {

constexpr float kArena = 100.0f;  // metres a side

// A survival arena: ~1000 static boxes (crates, pillars, walls) on a floor, 100 enemy capsules
// moved by their transforms, and optionally 50 trigger volumes (pickups, wave zones).
class Arena {
public:
    explicit Arena(int triggers = 0) : random_(7) {
        world_ = &sl::PhysicsWorld::of(engine_);
        box("Floor", {0, -0.5f, 0}, {kArena, 1, kArena});
        for (int i = 0; i < 31 * 32; ++i) {
            sl::Vec3 size{range(0.5f, 3), range(0.5f, 4), range(0.5f, 3)};
            box("Crate", {range(-45, 45), size.y / 2, range(-45, 45)}, size);
        }
        for (int i = 0; i < 100; ++i) {
            sl::SceneObject& o = engine_.createObject("Enemy");
            o.setLayer(13);
            o.transform().setPosition(freeSpot());
            o.addComponent<sl::CapsuleCollider>(0.4f, 1.8f);
            enemies_.push_back(&o);
        }
        for (int i = 0; i < triggers; ++i) {
            sl::SceneObject& o = box("Zone", {range(-45, 45), 1, range(-45, 45)}, {4, 2, 4});
            o.getComponent<sl::BoxCollider>()->isTrigger = true;
        }
        engine_.runFrames(10, sl::test::kFrame);  // settled in, as after a scene load
    }

    sl::PhysicsWorld& world() { return *world_; }

    // Rays as weapons and eyes cast them: from chest height, out across the arena.
    struct Ray {
        sl::Vec3 origin, direction;
    };
    std::vector<Ray> rays(int count) {
        std::vector<Ray> out;
        for (int i = 0; i < count; ++i) {
            float angle = range(0, 6.2832f);
            out.push_back({{range(-45, 45), 1.5f, range(-45, 45)},
                           {std::cos(angle), range(-0.1f, 0.05f), std::sin(angle)}});
        }
        return out;
    }

    // Every enemy walks a little way round its own circle.
    void moveEnemies(int step) {
        for (std::size_t i = 0; i < enemies_.size(); ++i) {
            float a = 0.05f * static_cast<float>(step) + static_cast<float>(i);
            sl::Transform& t = enemies_[i]->transform();
            sl::Vec3 p = t.position();
            t.setPosition(p + sl::Vec3{std::cos(a), 0, std::sin(a)} * 0.08f);
        }
    }
    const std::vector<sl::SceneObject*>& enemies() const { return enemies_; }

private:
    // A place on the floor where an enemy stands clear of the crates.
    sl::Vec3 freeSpot() {
        for (;;) {
            sl::Vec3 p{range(-45, 45), 0.91f, range(-45, 45)};
            if (world_->overlapSphere(p + sl::Vec3{0, 0.1f, 0}, 0.5f).empty()) return p;
        }
    }
    sl::SceneObject& box(const char* name, sl::Vec3 position, sl::Vec3 size) {
        sl::SceneObject& o = engine_.createObject(name);
        o.transform().setPosition(position);
        o.addComponent<sl::BoxCollider>(size);
        return o;
    }
    float range(float lo, float hi) { return random_.range(lo, hi); }

    sl::Engine engine_;
    sl::Random random_;
    sl::PhysicsWorld* world_ = nullptr;
    std::vector<sl::SceneObject*> enemies_;
};

void RaycastNearestHit(benchmark::State& state) {
    Arena arena;
    auto rays = arena.rays(4096);
    std::size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        const Arena::Ray& r = rays[i++ & 4095];
        sl::RaycastHit hit;
        hits += arena.world().raycast(r.origin, r.direction, hit, 100);
        benchmark::DoNotOptimize(hit);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["hit%"] = 100.0 * hits / static_cast<double>(state.iterations());
}
BENCHMARK(RaycastNearestHit);

void RaycastEveryHit(benchmark::State& state) {
    Arena arena;
    auto rays = arena.rays(4096);
    std::size_t i = 0;
    std::size_t hits = 0;
    for (auto _ : state) {
        const Arena::Ray& r = rays[i++ & 4095];
        auto all = arena.world().raycastAll(r.origin, r.direction, 100);
        hits += all.size();
        benchmark::DoNotOptimize(all);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["hits/ray"] =
        static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(RaycastEveryHit);

// One fixed step: the enemies moved since the last one, then sync, simulate, trigger reports.
void FixedStepWithTriggers(benchmark::State& state) {
    Arena arena(static_cast<int>(state.range(0)));
    int step = 0;
    for (auto _ : state) {
        arena.moveEnemies(++step);
        arena.world().fixedStep(0.02f);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FixedStepWithTriggers)->Arg(0)->Arg(50)->Unit(benchmark::kMicrosecond);

// The kinematic move every enemy makes each frame: a walking stride with gravity, sliding
// along the crates it meets.
void MoveCapsule(benchmark::State& state) {
    Arena arena;
    const auto& enemies = arena.enemies();
    std::size_t i = 0;
    for (auto _ : state) {
        const std::size_t enemy = i % enemies.size();
        const std::size_t round = i++ / enemies.size();
        sl::SceneObject& e = *enemies[enemy];
        auto* own = e.getComponent<sl::CapsuleCollider>();
        // Each enemy keeps to its own slowly turning heading.
        float heading = 1.3f * static_cast<float>(enemy) + 0.02f * static_cast<float>(round);
        sl::Vec3 stride{0.08f * std::cos(heading), -0.05f, 0.08f * std::sin(heading)};
        sl::Vec3 p = arena.world().moveCapsule(e.transform().position(), 0.4f, 1.8f, stride,
                                               sl::kAllLayers, own);
        e.transform().setPosition(p);
        if (enemy + 1 == enemies.size()) {
            // Every enemy has moved: the frame's fixed step, not timed here.
            state.PauseTiming();
            arena.world().fixedStep(0.02f);
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(MoveCapsule);

// Bullet's own closest-hit ray test on the same rays, for comparison with the exact tests.
void BulletRayTestBaseline(benchmark::State& state) {
    Arena arena;
    auto rays = arena.rays(4096);
    std::size_t i = 0;
    for (auto _ : state) {
        const Arena::Ray& r = rays[i++ & 4095];
        btVector3 from = sl::toBt(r.origin);
        btVector3 to = sl::toBt(r.origin + r.direction.normalized() * 100);
        btCollisionWorld::ClosestRayResultCallback nearest(from, to);
        arena.world().impl().world.rayTest(from, to, nearest);
        benchmark::DoNotOptimize(nearest.m_closestHitFraction);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BulletRayTestBaseline);

}  // namespace

BENCHMARK_MAIN();
