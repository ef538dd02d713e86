// What the content costs: building and starting the gameplay scene (the loading screen's
// wait), a frame of a story mission in full fight (the per-frame budget on a phone), and a
// frame of a crowd of the game's soldiers hunting the player across mission 9's square.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "_Level_Scripts/Mission.h"
#include "content/enemies.h"
#include "content/scene_list.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/kit/enemies/enemy_ai.h"
#include "platform/kit/enemies/enemy_damage.h"
#include "platform/kit/enemies/enemy_roster.h"
#include "platform/kit/layers.h"
#include "platform/kit/player/player_character.h"
#include "platform/physics/physics.h"
#include "platform/store/store.h"
#include "tests/support/frames.h"

namespace {

using sl::test::kFrame;

struct Game {
    Game() {
        sl::Log::setEchoLevel(sl::LogLevel::Error);
        sl::content::registerScenes(engine);
    }

    // The gameplay scene with mission `n` started.
    void startMission(int n, bool zombies) {
        sl::Store& store = sl::Store::current();
        store.setInt("Level_Mode", 1);
        store.setInt(zombies ? "Zombie_Selected" : "Human_Selected", 1);
        store.setInt("Level_Number", n);
        engine.loadSceneNow(1);
        engine.frame(kFrame);
    }

    sl::Engine engine;
};

// Building the whole gameplay scene (ten maps, the HUD, the player) and its first frame
// (the mission's map shown, its navigation baked, its first enemies placed).
void StartMission(benchmark::State& state) {
    Game game;
    const int mission = static_cast<int>(state.range(0));
    for (auto _ : state)
        game.startMission(mission, false);
}
BENCHMARK(StartMission)->Arg(1)->Arg(4)->Arg(10)->Unit(benchmark::kMillisecond);

// A frame of mission 10 after its squad has closed in: AI, navigation, the enemies' bursts,
// physics, the mission script and the HUD. The player cannot die, so the fight goes on.
void MissionFrame(benchmark::State& state) {
    Game game;
    game.startMission(10, state.range(0) != 0);
    game.engine.findComponent<sl::PlayerCharacter>()->invulnerable = true;
    game.engine.runFrames(10 * 60, kFrame);
    for (auto _ : state)
        game.engine.frame(kFrame);
    state.counters["enemies"] =
        static_cast<double>(game.engine.findComponents<sl::EnemyDamage>().size());
}
BENCHMARK(MissionFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Mission 9's map is a square of x and z within -17..17 with a street of 8 m leaving it on
// every side: a crowd stands on that open ground, clear of the stalls, crates and carts.
bool onOpenGround(sl::PhysicsWorld& world, sl::Vec3 at) {
    const bool square = std::abs(at.x) < 16 && std::abs(at.z) < 16;
    const bool street = std::abs(at.x) < 3.5f || std::abs(at.z) < 3.5f;
    if (!square && !street) return false;
    return world.overlapSphere(at + sl::Vec3{0, 1.0f, 0}, 0.6f, sl::kLevelMask).empty();
}

// Mission 9 with `count` of the game's soldiers added across its square and streets, a metre
// apart at least: places on a lattice, taken in a shuffled order.
void fillSquare(Game& game, int count) {
    sl::Engine& engine = game.engine;
    sl::PhysicsWorld& world = sl::PhysicsWorld::of(engine);
    std::vector<sl::Vec3> places;
    constexpr float kSpacing = 1.1f;
    for (float x = -27; x <= 27; x += kSpacing) {
        for (float z = -27; z <= 27; z += kSpacing) {
            if (onOpenGround(world, {x, 0, z})) places.push_back({x, 0, z});
        }
    }
    sl::Random random(9);
    for (std::size_t i = places.size(); i > 1; --i)
        std::swap(places[i - 1],
                  places[static_cast<std::size_t>(random.range(static_cast<int>(i)))]);
    const std::vector<sl::TemplateRef> soldiers = sl::content::soldierTemplates();
    const std::size_t n = std::min(places.size(), static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < n; ++i) {
        engine.instantiate(soldiers[i % soldiers.size()], places[i],
                           sl::Quat::euler(0, random.range(0.0f, 360.0f), 0));
    }
}

// A frame of `count` soldiers in mission 9 hunting the player, who keeps making noise and
// cannot die: sight checks, paths, separation, capsule moves, bursts, the physics step.
void CrowdFrame(benchmark::State& state) {
    Game game;
    game.startMission(9, false);
    game.engine.findComponent<sl::PlayerCharacter>()->invulnerable = true;
    // The fight must not end: stray shots of the crowd kill its own, and kills win mission 9.
    for (game::Mission* script : game.engine.findComponents<game::Mission>())
        script->setEnabled(false);
    const int count = static_cast<int>(state.range(0));
    fillSquare(game, count);
    sl::Engine& engine = game.engine;
    // Found once: a search of the scene's objects is no part of a frame's cost.
    const sl::Transform& player = engine.findWithTag("Player")->transform();
    auto shout = [&] { sl::EnemyRoster::of(engine).noise(player.position(), 200.0f); };
    for (int i = 0; i < 3 * 60; ++i) {
        if (i % 30 == 0) shout();
        engine.frame(kFrame);
    }
    std::int64_t frames = 0;
    for (auto _ : state) {
        if (frames++ % 30 == 0) shout();
        engine.frame(kFrame);
    }
    const auto& members = sl::EnemyRoster::of(engine).members();
    int hunting = 0;
    for (sl::EnemyAI* ai : members)
        hunting +=
            ai->state() == sl::EnemyAI::State::Chase || ai->state() == sl::EnemyAI::State::Attack;
    state.counters["enemies"] = static_cast<double>(members.size());
    state.counters["hunting"] = hunting;
    // Time of a frame over its enemies: the reporter divides by the frame's time, so invert.
    state.counters["us_per_enemy"] = benchmark::Counter(
        static_cast<double>(std::max<std::size_t>(members.size(), 1)) * 1e-6,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// The fight changes as it goes on (the crowd closes in, some fall): every run times the same
// ten seconds of it, however fast the machine.
BENCHMARK(CrowdFrame)
    ->Arg(50)
    ->Arg(200)
    ->Arg(1000)
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
