// Frames per second of a story mission in full fight (the squad shooting, the player firing
// back), drawn in a 1280x720 window at each
// quality, and the renderer's own CPU cost per frame (gathering, posing, fitting: everything
// but the GL driver's work). Run it under `xvfb-run -a -s "-screen 0 1280x720x24"`.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "content/scene_list.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/desktop/gl_api.h"
#include "platform/desktop/window_app.h"
#include "platform/desktop/window_session.h"
#include "platform/kit/enemies/enemy_damage.h"
#include "platform/kit/player/player_character.h"
#include "platform/media/input.h"
#include "platform/store/store.h"
#include "tests/support/frames.h"

namespace {

using namespace sl;
using sl::test::kFrame;

// Args: mission, zombies (0/1), quality (0 low, 1 medium, 2 high).
void BM_MissionWindow(benchmark::State& state) {
    if (!desktop::displayAvailable()) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    Log::setEchoLevel(LogLevel::Error);
    Application::setHeadless(false);
    {
        Engine engine;
        Store::setCurrent(std::make_shared<Store>());
        content::registerScenes(engine);
        Store& store = Store::current();
        store.setInt("Level_Mode", 1);
        store.setInt(state.range(1) ? "Zombie_Selected" : "Human_Selected", 1);
        store.setInt("Level_Number", static_cast<int>(state.range(0)));
        engine.loadSceneNow(1);
        engine.frame(kFrame);
        engine.findComponent<PlayerCharacter>()->invulnerable = true;
        // The squad closes in and the fight is on before the clock starts.
        engine.runFrames(10 * 60, kFrame);

        desktop::WindowOptions options;
        options.quality = static_cast<desktop::Quality>(state.range(2));
        desktop::WindowSession session(options);
        std::string error;
        if (!session.open(engine, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        bool trigger = false;
        auto frame = [&] {
            session.pollEvents(engine);
            session.finishInput(kFrame);
            // The player fires back (pressed every other frame for the semi-automatics): the
            // flashes, cases and bullet holes are part of the fight's cost.
            trigger = !trigger;
            Input::actions().fire = trigger;
            engine.frame(kFrame);
            session.draw(engine);
            desktop::gl().Finish();
            session.present();
            Input::endFrame();
        };
        for (int i = 0; i < 5; ++i)
            frame();
        double cpu = 0;
        for (auto _ : state) {
            frame();
            cpu += session.renderer().lastCpuMilliseconds();
        }
        const auto n = static_cast<double>(state.iterations());
        state.counters["fps"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
        state.counters["renderer_cpu_ms"] = cpu / n;
        state.counters["enemies"] =
            static_cast<double>(engine.findComponents<EnemyDamage>().size());
        state.counters["primitives"] =
            static_cast<double>(session.renderer().batches().world.instances());
    }
}
BENCHMARK(BM_MissionWindow)
    // Missions 9 and 10 draw the most (about 130 primitives in view and three enemies).
    ->ArgsProduct({{9, 10}, {0, 1}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
