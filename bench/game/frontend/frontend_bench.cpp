/*
 * Times two pieces of the front end: a whole engine frame with the weapon-selection screen open,
 * and the building of the loading label. The screen's scene is assembled by hand from bare
 * objects, and all of that setup is done before the timed loop starts. The label case needs no
 * engine, just a changing progress value.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "_Scripts/LevelLoading.h"
#include "_Scripts/Score.h"
#include "_Scripts/WeaponSwitch.h"
#include "platform/core/engine.h"
#include "platform/store/store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "tests/support/frames.h"

namespace {

// One frame of the weapon-selection screen at rest: the wallet writes and saves the balance,
// the screen fills its bars and tests the ownership key of the weapon on show.
void BM_WeaponScreenFrame(benchmark::State& state) {
    {
        sl::Engine engine;
        sl::SceneObject& walletObject = engine.createObject("Wallet");
        auto& wallet = walletObject.addComponent<game::Score>();
        wallet.scoreText = &walletObject.addComponent<sl::Text>();
        sl::SceneObject& holder = engine.createObject("WeaponSwitch");
        // Kept inactive until the lists and references below are filled, so the screen is not
        // activated half wired; setActive(true) further down switches it on.
        holder.setActive(false);
        auto& screen = holder.addComponent<game::WeaponSwitch>();
        constexpr int kWeapons = 12;
        for (int i = 0; i < kWeapons; ++i) {
            screen.weapon.push_back(&engine.createObject("Gun " + std::to_string(i)));
            screen.prices.push_back(500 * i);
            // Damage runs from 0.0 to 0.9 and then starts again, so guns 10 and 11 get 0.0 and
            // 0.1.
            screen.damagesValues.push_back(0.1f * static_cast<float>(i % 10));
            screen.rangeValues.push_back(0.5f);
            screen.powerValues.push_back(0.5f);
        }
        for (int i = 0; i < 3; ++i) {
            screen.specsSliders.push_back(&engine.createObject("Bar").addComponent<sl::Image>());
        }
        screen.priceText = &engine.createObject("Price").addComponent<sl::Text>();
        for (auto* view : {&screen.buy, &screen.playButton, &screen.lockButton, &screen.Unloced}) {
            *view = &engine.createObject("View");
        }
        for (int i = 0; i < 10; ++i) {
            sl::SceneObject& level = engine.createObject("Mission");
            level.addComponent<sl::Button>();
            for (int c = 0; c < 3; ++c)
                level.createChild("Part");
        }
        holder.setActive(true);
        engine.frame(sl::test::kFrame);
        screen.OnChangeWeapons(5);  // a weapon for sale: the price line is rebuilt every frame
        for (auto _ : state)
            engine.frame(sl::test::kFrame);
    }
}
BENCHMARK(BM_WeaponScreenFrame);

void BM_LoadingLabel(benchmark::State& state) {
    float progress = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(game::LevelLoading::progressLabel(progress));
        // Climbs in steps of 0.01 and drops back to 0 after the first value above 0.9, so the
        // label is built from varying input.
        progress = progress > 0.9f ? 0 : progress + 0.01f;
    }
}
BENCHMARK(BM_LoadingLabel);

}  // namespace

BENCHMARK_MAIN();
