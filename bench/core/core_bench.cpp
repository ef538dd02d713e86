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

// The parts of a crowd's enemy that never tick: meshes, colliders, markers.
class Part : public sl::Component {
public:
    float value = 0;
};
class Thinker : public sl::Component {
public:
    float value = 0;

protected:
    void frameTick() override { value += 1; }
};
class Poser : public sl::Component {
public:
    float value = 0;

protected:
    void frameTick() override { value += 1; }
    void lateTick() override { value -= 1; }
};

// The tick passes over a crowd shaped like the game's: 1,000 enemies of 50 components each,
// two of which tick (one in the late pass too) and one (a muzzle flash) that is hidden; the
// rest never tick. Each enemy is built whole, so its components lie apart in memory.
void FrameOfACrowdsComponents(benchmark::State& state) {
    sl::Engine engine;
    engine.clock().fixedDeltaTime = sl::test::kFrame;
    for (int i = 0; i < 1000; ++i) {
        sl::SceneObject& enemy = engine.createObject("Enemy");
        enemy.addComponent<Thinker>();
        sl::SceneObject& model = enemy.createChild("Model");
        model.addComponent<Poser>();
        for (int j = 0; j < 46; ++j)
            model.createChild("Part").addComponent<Part>();
        model.createChild("Flash").addComponent<Part>().setEnabled(false);
    }
    engine.runFrames(2, sl::test::kFrame);
    for (auto _ : state)
        engine.frame(sl::test::kFrame);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(FrameOfACrowdsComponents)->Unit(benchmark::kMicrosecond);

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
