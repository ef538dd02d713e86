#include <benchmark/benchmark.h>

#include <vector>

#include "platform/media/analytics.h"
#include "platform/media/audio.h"
#include "platform/media/sound_bank.h"
#include "tests/support/temp_dir.h"

namespace {

// One audio callback of 512 stereo frames at 48 kHz with a busy firefight of 32 voices, half
// of them positioned and pitched. The budget is the callback's period, about 10.7 ms.
void MixOf32VoicesInto512Frames(benchmark::State& state) {
    sl::AudioMixer mixer;
    auto music = sl::SoundBank::get("music");
    std::vector<float> out(512 * 2);
    for (int i = 0; i < 32; ++i) {
        sl::VoiceParams p;
        p.loop = true;
        p.pitch = i % 2 ? 1.1f : 0.9f;
        p.spatialBlend = i % 2 ? 1.0f : 0.0f;
        p.position = {static_cast<float>(i), 0, 5};
        mixer.start(music, p);
    }
    for (auto _ : state) {
        mixer.mix(out.data(), 512, 48000);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(MixOf32VoicesInto512Frames);

// What a button handler pays to report an event: queueing only, the disk is the writer's.
void LogOneAnalyticsEvent(benchmark::State& state) {
    const sl::test::TempDir dir("bench-analytics");  // outlives the client and its writer
    sl::AnalyticsClient client;
    client.setSinkPath(dir / "analytics.jsonl");
    for (auto _ : state)
        client.logEvent("Pause_Button");
    client.flush();
}
BENCHMARK(LogOneAnalyticsEvent);

}  // namespace

BENCHMARK_MAIN();
