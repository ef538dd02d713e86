// Frames per second of the window at 1280x720 for a scene of about 2,000 primitives with a
// HUD, and the cost of gathering that scene into instanced draws. Run the window part under
// `xvfb-run -a -s "-screen 0 1280x720x24"` (or with SDL_VIDEODRIVER=offscreen).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <string>

#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/light.h"
#include "platform/core/log.h"
#include "platform/core/mesh_renderer.h"
#include "platform/desktop/gl_api.h"
#include "platform/desktop/render_batch.h"
#include "platform/desktop/window_app.h"
#include "platform/desktop/window_session.h"
#include "platform/media/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "tests/support/frames.h"

namespace {

using namespace sl;

constexpr int kColumns = 50;

// `primitives` props in rows of 50 spread over the ground in front of the camera.
void buildRange(Engine& e, int primitives) {
    // Whole rows only: 2000 gives 40 rows, 120 gives 2 rows and so 100 props, and 0 leaves just
    // the camera, the light and the HUD.
    const int kRows = primitives / kColumns;
    SceneObject& cam = e.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 6, -20});
    cam.transform().setRotation(Quat::euler(15, 0, 0));
    cam.addComponent<Camera>();
    e.createObject("Sun").addComponent<Light>().object().transform().setRotation(
        Quat::euler(50, 30, 0));
    const MeshRenderer::Shape shapes[] = {MeshRenderer::Shape::Box, MeshRenderer::Shape::Sphere,
                                          MeshRenderer::Shape::Capsule,
                                          MeshRenderer::Shape::Cylinder};
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            SceneObject& o = e.createObject("Prop");
            // Props stand 2 apart: x runs from -50 to 48, and 40 rows reach from z 0 to 78, ahead
            // of the camera at z -20.
            o.transform().setPosition({(c - kColumns / 2) * 2.0f, 0.5f, r * 2.0f});
            o.transform().setLocalScale({0.8f, 0.8f + 0.1f * (r % 5), 0.8f});
            // The shape changes with each column and the colour steps through 12 tints. At the top
            // step, 11, the channels reach 0xcf, 0xae and 0x8d, so no channel carries into the
            // next.
            o.addComponent<MeshRenderer>(shapes[(r + c) % 4],
                                         Color::hex(0x404040 + 0x0d0a07 * ((r * 7 + c) % 12)));
        }
    }

    SceneObject& hud = e.createObject("HUD");
    hud.addComponent<Canvas>();
    // Each widget is created as a child of the HUD object, which holds the Canvas.
    auto widget = [&](const char* name) -> SceneObject& { return e.createObject(name, &hud); };
    auto& health = widget("Health").addComponent<Image>();
    health.color = Color::hex(0xc0392b);
    health.fill = Image::Fill::Horizontal;
    health.fillAmount = 0.7f;
    health.place({0, 0}, {180, 40}, {300, 28});
    for (int i = 0; i < 8; ++i) {
        auto& panel = widget("Panel").addComponent<Image>();
        panel.color = Color(0, 0, 0, 0.45f);
        // The panels step down by 56, from -40 for the first to -432 for the eighth; each label
        // takes its panel's anchor and offset with a slightly smaller size.
        panel.place({1, 1}, {-120.0f, -40.0f - 56 * i}, {200, 48});
        auto& label = widget("Label").addComponent<Text>();
        label.text = "Objective " + std::to_string(i + 1) + ": hold the line";
        label.fontSize = 18;
        label.place({1, 1}, {-120.0f, -40.0f - 56 * i}, {190, 44});
    }
    const Icon icons[] = {Icon::Crosshair, Icon::Coin, Icon::Skull, Icon::Gun, Icon::Pause};
    for (int i = 0; i < 5; ++i) {
        auto& icon = widget("Icon").addComponent<Image>();
        icon.sprite = makeSprite("icon", Color::white(), icons[i]);
        // Icon 0 sits at the middle of the screen with no offset. The other four share a row, 100
        // apart: i = 1 gives x -100 and i = 4 gives 200.
        icon.place({0.5f, i == 0 ? 0.5f : 0.0f},
                   {i == 0 ? 0.0f : -200.0f + 100 * i, i == 0 ? 0.0f : 60.0f}, {64, 64});
    }
    auto& coins = widget("Coins").addComponent<Text>();
    coins.text = "1,700";
    coins.bold = true;
    coins.color = Color::hex(0xf1c40f);
    coins.place({0, 1}, {120, -40}, {200, 48});
}

// User plus system time of the whole process. RUSAGE_SELF sums over all its threads, so the result
// can grow faster than the wall clock.
double processCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto seconds = [](timeval t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return seconds(u.ru_utime) + seconds(u.ru_stime);
}

void BM_WindowFrame(benchmark::State& state) {
    // Both early exits return before the timing loop, as SkipWithError requires; it marks the run
    // as failed but does not leave the function.
    if (!desktop::displayAvailable()) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    Log::setEchoLevel(LogLevel::Error);
    // Declared before the session, so the engine is destroyed after it.
    Engine engine;
    buildRange(engine, static_cast<int>(state.range(0)));
    desktop::WindowOptions options;
    desktop::WindowSession session(options);
    std::string error;
    if (!session.open(engine, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // One turn of a window loop. Input is gathered before the engine's frame that reads it, and
    // Input::endFrame comes last, once that frame has been simulated and drawn.
    auto frame = [&] {
        session.pollEvents(engine);
        session.finishInput(sl::test::kFrame);
        engine.frame(sl::test::kFrame);
        session.draw(engine);
        // llvmpipe queues work: without waiting the loop would time its own submissions.
        desktop::gl().Finish();
        session.present();
        Input::endFrame();
    };
    for (int i = 0; i < 5; ++i)
        frame();  // shaders and the font atlas settle in
    // Read after the warm-up frames, so their one-time work stays out of the average.
    const double cpuBefore = processCpuSeconds();
    for (auto _ : state)
        frame();
    // The renderer's own threads do most of the work: what a frame costs on all cores together.
    state.counters["cpu_ms_all_threads"] =
        (processCpuSeconds() - cpuBefore) * 1000.0 / static_cast<double>(state.iterations());
    // kIsRate divides by the elapsed time, which UseRealTime makes wall time: 300 frames in 3
    // seconds show as 100.
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // This count and the draw calls are read once after the loop, so they describe the last frame
    // and are not averages.
    state.counters["primitives"] =
        static_cast<double>(session.renderer().batches().world.instances());
    state.counters["draws"] = static_cast<double>(session.renderer().lastDrawCalls());
}
// Real time matters here: by default the library goes by the main thread's CPU time, which leaves
// out the time that thread spends waiting for other threads to render. The case of 0 gives the
// cost of the window and HUD alone, a base to hold the others against.
BENCHMARK(BM_WindowFrame)
    ->Arg(0)
    ->Arg(500)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0)
    ->UseRealTime();

// Needs no window or display, since nothing is drawn. The engine runs no frame either, so each
// iteration gathers the same unchanged scene.
void BM_CollectBatches(benchmark::State& state) {
    Engine engine;
    buildRange(engine, 2000);
    // Kept outside the loop, so one object is filled again each time and its construction is not
    // timed.
    desktop::RenderBatches batches;
    for (auto _ : state) {
        batches.collect(engine);
        benchmark::DoNotOptimize(batches.world.instances());
    }
}
BENCHMARK(BM_CollectBatches)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
