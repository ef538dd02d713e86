#include <benchmark/benchmark.h>

#include "platform/core/engine.h"
#include "tests/support/frames.h"

namespace {

// A component with a little per-frame work, like a HUD counter or a mission script.
class Ticker : public sl::Component {
public:
    int ticks = 0;

protected:
    void frameTick() override { ++ticks; }
};

class Sleeper : public sl::Component {
public:
    sl::Routine nap() {
        co_await sl::nextFrame();
        co_await sl::wait(0.01f);
    }
};

void FrameOf1000TickingComponents(benchmark::State& state) {
    sl::Engine engine;
    for (int i = 0; i < 100; ++i) {
        sl::SceneObject& parent = engine.createObject("Group");
        for (int j = 0; j < 10; ++j)
            parent.createChild("Item").addComponent<Ticker>();
    }
    engine.frame(sl::test::kFrame);
    for (auto _ : state)
        engine.frame(sl::test::kFrame);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(FrameOf1000TickingComponents);

void StartAndResume1000Routines(benchmark::State& state) {
    sl::Engine engine;
    std::vector<Sleeper*> sleepers;
    for (int i = 0; i < 1000; ++i) {
        sleepers.push_back(&engine.createObject("S").addComponent<Sleeper>());
    }
    for (auto _ : state) {
        for (Sleeper* s : sleepers)
            s->startRoutine(s->nap());
        engine.frame(sl::test::kFrame);  // resumes each after its next-frame wait
        engine.frame(sl::test::kFrame);  // and after its 0.01 s wait: all finish
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(StartAndResume1000Routines);

}  // namespace

BENCHMARK_MAIN();
