// What the content costs: building and starting the gameplay scene (the loading screen's
// wait), and a frame of a story mission in full fight (the per-frame budget on a phone).

#include <benchmark/benchmark.h>

#include <memory>

#include "content/scene_list.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/kit/enemies/enemy_damage.h"
#include "platform/kit/player/player_character.h"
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

}  // namespace

BENCHMARK_MAIN();
