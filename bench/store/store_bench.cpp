/*
 * Times the reads, writes and saves of a Store that fill() has loaded with 32 keys. The get and
 * set cases build their store without a path, while the save cases give it a file in a temporary
 * directory.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/log.h"
#include "platform/store/store.h"
#include "tests/support/temp_dir.h"

namespace {

// About what a game holds: a few dozen keys.
void fill(sl::Store& store) {
    for (int i = 0; i < 30; ++i)
        store.setInt("Level" + std::to_string(i) + "Stars", i);
    store.setFloat("MasterVolume", 0.8f);
    store.setString("SelectedWeapon", "AK-47");
}

void BM_GetInt(benchmark::State& state) {
    sl::Store store;
    fill(store);
    for (auto _ : state)
        benchmark::DoNotOptimize(store.getInt("Level17Stars"));
}
BENCHMARK(BM_GetInt);

void BM_SetInt(benchmark::State& state) {
    sl::Store store;
    fill(store);
    std::int32_t value = 0;
    for (auto _ : state)
        store.setInt("Level17Stars", ++value);
    benchmark::DoNotOptimize(store.dirty());
}
BENCHMARK(BM_SetInt);

// fill() already stored 17 under Level17Stars, so each write here repeats the value held.
void BM_SetIntSameValue(benchmark::State& state) {
    sl::Store store;
    fill(store);
    for (auto _ : state)
        store.setInt("Level17Stars", 17);
    benchmark::DoNotOptimize(store.dirty());
}
BENCHMARK(BM_SetIntSameValue);

void BM_SaveNothingChanged(benchmark::State& state) {
    const sl::test::TempDir dir("bench-store");
    sl::Store store(dir / sl::Store::kFileName);
    fill(store);
    // Writes out what fill() set, so the timed saves start with nothing new to store.
    store.save();
    for (auto _ : state)
        benchmark::DoNotOptimize(store.save());
}
BENCHMARK(BM_SaveNothingChanged);

void BM_SaveThreeChangedKeys(benchmark::State& state) {
    const sl::test::TempDir dir("bench-store");
    sl::Store store(dir / sl::Store::kFileName);
    fill(store);
    store.save();
    std::int32_t value = 0;
    bool ok = true;
    for (auto _ : state) {
        // A new number each pass keeps all three keys changed since the last save; Coins and
        // BestTime are first created here.
        ++value;
        store.setInt("Level3Stars", value);
        store.setInt("Coins", value);
        store.setFloat("BestTime", static_cast<float>(value));
        // save() stands on the left so that it still runs after an earlier failure.
        ok = store.save() && ok;
    }
    if (!ok) state.SkipWithError("a save failed");
}
BENCHMARK(BM_SaveThreeChangedKeys);

}  // namespace

BENCHMARK_MAIN();
