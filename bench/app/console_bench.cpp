// What a console line costs: a test driving the game through a pipe sends thousands.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/console.h"
#include "platform/core/engine.h"
#include "platform/store/store.h"

#include "platform/kit/testing/test_arena.h"

namespace {

void StoreGet(benchmark::State& state) {
    sl::Engine engine;
    for (int i = 0; i < 30; ++i)
        sl::Store::current().setInt("Key" + std::to_string(i), i);
    sl::app::Console console(engine);
    for (auto _ : state)
        benchmark::DoNotOptimize(console.run("store get Key17 int"));
}
BENCHMARK(StoreGet);

// `active` on a deep path in a scene of 1,000 objects.
void ActiveOnADeepPath(benchmark::State& state) {
    sl::Engine engine;
    for (int i = 0; i < 100; ++i) {
        sl::SceneObject& group = engine.createObject("Group" + std::to_string(i));
        for (int j = 0; j < 9; ++j)
            group.createChild("Item" + std::to_string(j));
    }
    sl::app::Console console(engine);
    for (auto _ : state)
        benchmark::DoNotOptimize(console.run("active /Group99/Item8"));
}
BENCHMARK(ActiveOnADeepPath);

// The enemy numbers are kept in a list searched per enemy: a survival wave is the worst case.
void EnemiesInAWaveOf200(benchmark::State& state) {
    sl::Engine engine;
    sl::ArenaOptions options;
    options.enemies = 200;
    options.size = 120;
    options.bakeNavigation = false;
    options.coverBoxes = 0;
    options.props = false;
    sl::buildArena(engine.activeScene(), options);
    sl::app::Console console(engine);
    console.run("enemies");  // numbers handed out
    for (auto _ : state)
        benchmark::DoNotOptimize(console.run("enemies"));
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(EnemiesInAWaveOf200);

}  // namespace

BENCHMARK_MAIN();
