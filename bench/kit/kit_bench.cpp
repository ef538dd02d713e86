#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <utility>
#include <vector>

#include "content/enemies.h"
#include "enemy/NPCAttack.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/kit/enemies/enemy_ai.h"
#include "platform/kit/enemies/enemy_roster.h"
#include "platform/kit/player/player_character.h"
#include "platform/kit/testing/test_arena.h"
#include "platform/physics/physics.h"
#include "tests/support/frames.h"

namespace {

using sl::test::kFrame;

// The kit arena with `enemies` of the soldiers the game ships, live and one frame old.
struct Arena {
    explicit Arena(int enemies, float size = 40.0f) {
        sl::Log::setEchoLevel(sl::LogLevel::Error);
        sl::ArenaOptions options = sl::content::withShippedEnemies({});
        options.enemies = enemies;
        options.size = size;
        options.playerInvulnerable = true;  // the fight goes on for as long as it is measured
        sl::registerArenaScene(engine.scenes(), 0, "KitArena", options);
        engine.loadSceneNow(0);
        engine.frame(kFrame);
    }
    sl::PhysicsWorld& world() { return sl::PhysicsWorld::of(engine); }
    sl::Vec3 player() const { return engine.findWithTag("Player")->transform().position(); }

    sl::Engine engine;
};

// Rays like the enemies' and the player's: from eye height somewhere in the arena, level-ish,
// in every direction.
struct RaySet {
    RaySet(float size, int count) {
        sl::Random random(11);
        const float h = size * 0.5f - 1;
        for (int i = 0; i < count; ++i) {
            origins.push_back({random.range(-h, h), random.range(1.0f, 1.7f), random.range(-h, h)});
            directions.push_back(sl::Vec3{random.range(-1.0f, 1.0f), random.range(-0.15f, 0.1f),
                                          random.range(-1.0f, 1.0f)}
                                     .normalized());
        }
    }
    std::vector<sl::Vec3> origins, directions;
};

void RaycastFirstHit(benchmark::State& state) {
    Arena arena(static_cast<int>(state.range(0)));
    RaySet rays(40, 1024);
    sl::PhysicsWorld& world = arena.world();
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        sl::RaycastHit hit;
        hits += world.raycast(rays.origins[i], rays.directions[i], hit, 60.0f) ? 1 : 0;
        i = (i + 1) % rays.origins.size();
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(RaycastFirstHit)->Arg(50);

void RaycastAllHits(benchmark::State& state) {
    Arena arena(static_cast<int>(state.range(0)));
    RaySet rays(40, 1024);
    sl::PhysicsWorld& world = arena.world();
    std::size_t i = 0, hits = 0;
    for (auto _ : state) {
        hits += world.raycastAll(rays.origins[i], rays.directions[i], 60.0f).size();
        i = (i + 1) % rays.origins.size();
    }
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(RaycastAllHits)->Arg(50);

// What the rays of one frame cost on their own: the enemies' kinds of ray (a sight check is a
// first-hit ray from the eye to the player, a shot an all-hits ray), cast in the same world.
struct RayCost {
    double firstHit = 0;  // seconds a ray
    double allHits = 0;
};

RayCost measureRays(Arena& arena) {
    sl::PhysicsWorld& world = arena.world();
    std::vector<sl::Vec3> eyes;
    for (sl::EnemyAI* ai : sl::EnemyRoster::of(arena.engine).members())
        eyes.push_back(ai->feet() + sl::Vec3{0, ai->eyeHeight, 0});
    const sl::Vec3 target = arena.player() + sl::Vec3{0, 1.5f, 0};
    constexpr int kRounds = 20;
    using Clock = std::chrono::steady_clock;
    RayCost cost;
    std::size_t sink = 0;
    auto t0 = Clock::now();
    for (int r = 0; r < kRounds; ++r) {
        for (const sl::Vec3& eye : eyes) {
            sl::RaycastHit hit;
            const sl::Vec3 to = target - eye;
            sink += world.raycast(eye, to.normalized(), hit, to.length() + 0.3f,
                                  sl::kDefaultRaycastLayers & ~sl::layerBit(13))
                        ? 1
                        : 0;
        }
    }
    auto t1 = Clock::now();
    for (int r = 0; r < kRounds; ++r) {
        for (const sl::Vec3& eye : eyes) {
            const sl::Vec3 to = target - eye;
            sink += world.raycastAll(eye, to.normalized(), to.length()).size();
        }
    }
    auto t2 = Clock::now();
    benchmark::DoNotOptimize(sink);
    const double n = static_cast<double>(kRounds * eyes.size());
    cost.firstHit = std::chrono::duration<double>(t1 - t0).count() / n;
    cost.allHits = std::chrono::duration<double>(t2 - t1).count() / n;
    return cost;
}

// Every bullet an enemy has left, magazine and reserve: a shot costs one. An enemy killed in
// the crossfire and removed takes its count along, so the shots are a floor.
struct Bullets {
    explicit Bullets(sl::Engine& engine) {
        for (game::NPCAttack* attack : engine.findComponents<game::NPCAttack>())
            left.push_back({attack, attack->GetBulletsLeft() + attack->ammo});
    }
    int spentSince() const {
        int spent = 0;
        for (const auto& [attack, before] : left)
            if (const game::NPCAttack* a = attack.get())
                spent += before - a->GetBulletsLeft() - a->ammo;
        return spent;
    }
    std::vector<std::pair<sl::Ref<game::NPCAttack>, int>> left;
};

// One frame of the arena while every enemy hunts the player: sight checks, paths, movement,
// attacks with their shots, the physics step. Reported beside it: the rays the frame cast and
// how the frame's time compares with those rays cast on their own.
void ArenaFrame(benchmark::State& state) {
    const int enemies = static_cast<int>(state.range(0));
    Arena arena(enemies, enemies > 100 ? 60.0f : 40.0f);
    // The player keeps firing (as a noise every half second): everyone comes, finds the player
    // and joins the fight.
    auto shout = [&] { sl::EnemyRoster::of(arena.engine).noise(arena.player(), 200.0f); };
    for (int i = 0; i < 900; ++i) {
        if (i % 30 == 0) shout();
        arena.engine.frame(kFrame);
    }
    sl::PhysicsWorld& world = arena.world();
    world.resetRayCount();
    const Bullets bullets(arena.engine);
    std::int64_t frames = 0;
    for (auto _ : state) {
        if (frames % 30 == 0) shout();
        arena.engine.frame(kFrame);
        ++frames;
    }
    const double rays = static_cast<double>(world.rayCount()) / static_cast<double>(frames);
    const double shots = static_cast<double>(bullets.spentSince()) / static_cast<double>(frames);
    const RayCost cost = measureRays(arena);  // after the timed loop: not part of the frames
    const double rayTime = (rays - shots) * cost.firstHit + shots * cost.allHits;
    state.counters["rays_per_frame"] = rays;
    state.counters["shots_per_frame"] = shots;
    state.counters["ray_us_per_frame"] = rayTime * 1e6;
    // Frame time over raw ray time: the reporter divides by the time of one frame, the inverse
    // turns that round.
    state.counters["frame_per_ray_time"] = benchmark::Counter(
        rayTime, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    int chasing = 0;
    for (sl::EnemyAI* ai : sl::EnemyRoster::of(arena.engine).members())
        chasing +=
            ai->state() == sl::EnemyAI::State::Chase || ai->state() == sl::EnemyAI::State::Attack;
    state.counters["hunting"] = chasing;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ArenaFrame)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

// A survival game in the arena: a wave of the game's soldiers every three seconds on the far
// side, each wave ten bigger than the last, until 300 are on the field; the player cannot die
// and keeps making noise, so nobody leaves. One iteration is one frame of that game, the
// same game in every repetition: the figure is a frame's mean over the whole run.
void SurvivalGame(benchmark::State& state) {
    Arena arena(0, 60.0f);
    sl::Engine& engine = arena.engine;
    sl::PhysicsWorld& world = arena.world();
    const std::vector<sl::TemplateRef> soldiers = sl::content::soldierTemplates();
    sl::Random random(12);
    constexpr int kWaveFrames = 3 * 60;
    constexpr int kField = 300;
    int placed = 0, wave = 0;
    auto nextWave = [&] {
        const int size = std::min(10 * ++wave, kField - placed);
        for (int i = 0, tries = 0; i < size && tries < 50 * size; ++tries) {
            const sl::Vec3 at{random.range(-28.0f, 28.0f), 0, random.range(4.0f, 28.0f)};
            if (!world.overlapSphere(at + sl::Vec3{0, 1.0f, 0}, 0.6f).empty()) continue;
            engine.instantiate(soldiers[static_cast<std::size_t>(placed) % soldiers.size()], at,
                               sl::Quat::euler(0, 180, 0));
            ++placed;
            ++i;
        }
    };
    std::int64_t frames = 0;
    std::size_t peak = 0;
    for (auto _ : state) {
        if (frames % kWaveFrames == 0 && placed < kField) nextWave();
        if (frames % 30 == 0) sl::EnemyRoster::of(engine).noise(arena.player(), 200.0f);
        engine.frame(kFrame);
        peak = std::max(peak, sl::EnemyRoster::of(engine).members().size());
        ++frames;
    }
    state.counters["waves"] = wave;
    state.counters["peak_enemies"] = static_cast<double>(peak);
}
// Eight waves in by 21 s of game time (10 + 20 + ... + 70, then the last 20), then 21 s at 300.
BENCHMARK(SurvivalGame)->Iterations(42 * 60)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
