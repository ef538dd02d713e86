/*
 * Tests sound at three levels: the mixer's samples, the Audio and AudioSource calls that a game
 * makes, and the clips in the sound bank. The mixer tests start voices of constant level and read
 * the stereo buffer directly, so expected values can be worked out by hand. The engine tests
 * advance frames instead and look at the recorded requests, the playing state and the volume that
 * reaches the engine's mixer.
 */
#include "platform/media/audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

#include "platform/core/engine.h"
#include "platform/media/audio_source.h"
#include "platform/media/sound_bank.h"
#include "tests/support/frames.h"

namespace sl {
namespace {

// Clips and output share this rate, so at pitch 1 one clip sample fills one output frame.
constexpr int kRate = 22050;

// The level is constant and not zero, so soundingFrames() counts exactly the frames a voice
// covers.
AudioClipRef steadyClip(std::size_t samples, float level = 0.5f) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "steady";
    clip->sampleRate = kRate;
    clip->samples.assign(samples, level);
    return clip;
}

// Frames of a stereo buffer with any sound in them.
int soundingFrames(const std::vector<float>& stereo) {
    int n = 0;
    for (std::size_t f = 0; f + 1 < stereo.size(); f += 2)
        if (stereo[f] != 0 || stereo[f + 1] != 0) ++n;
    return n;
}

class Mixer : public ::testing::Test {
protected:
    std::vector<float> mix(int frames) {
        // The buffer starts at full level, not at zero: a mixer that only added to it, or left
        // frames untouched, would show up as sound where silence is expected.
        std::vector<float> out(static_cast<std::size_t>(frames) * 2, 1.0f);
        mixer.mix(out.data(), frames, kRate);
        return out;
    }
    AudioMixer mixer;
};

TEST_F(Mixer, PitchResamplesSoADoubledClipEndsInHalfTheFrames) {
    VoiceParams normal, doubled;
    doubled.pitch = 2;
    mixer.start(steadyClip(1000), normal);
    EXPECT_EQ(soundingFrames(mix(1200)), 1000);
    EXPECT_EQ(mixer.activeVoices(), 0);

    mixer.start(steadyClip(1000), doubled);
    // 1000 samples read two at a time last 500 frames.
    EXPECT_EQ(soundingFrames(mix(1200)), 500);
    EXPECT_EQ(mixer.activeVoices(), 0);
}

TEST_F(Mixer, AMutedVoicePlaysSilenceToItsEnd) {
    VoiceParams muted;
    muted.mute = true;
    mixer.start(steadyClip(1000), muted);
    auto first = mix(600);
    EXPECT_EQ(soundingFrames(first), 0);
    // 600 of 1000 samples have been used up; the second 600 frames go past the end. A muted voice
    // has to advance all the same, or it would hold its place for ever.
    EXPECT_EQ(mixer.activeVoices(), 1);
    mix(600);
    EXPECT_EQ(mixer.activeVoices(), 0);
}

TEST_F(Mixer, VolumeIsScaledByTheMasterAndByDistance) {
    VoiceParams near, far;
    near.volume = far.volume = 0.5f;
    near.spatialBlend = far.spatialBlend = 1;
    near.position = {0, 0, 1};  // straight ahead, within minDistance
    far.position = {0, 0, 4};   // four times minDistance
    mixer.setMasterVolume(0.5f);
    mixer.start(steadyClip(100, 1.0f), near);
    auto a = mix(10);
    mixer.start(steadyClip(100, 1.0f), far);
    auto b = mix(10);
    // Clip level 1 * volume 0.5 * master 0.5 = 0.25. At four times minDistance the far voice gets
    // a quarter of that, 0.0625.
    EXPECT_NEAR(a[0], 0.25f, 1e-5f);
    EXPECT_NEAR(a[1], 0.25f, 1e-5f);
    EXPECT_NEAR(b[0], 0.25f + 0.0625f, 1e-5f);  // the near voice goes on, the far one adds 1/4
}

TEST_F(Mixer, StartingVoicesWhileTheAudioThreadMixesIsSafe) {
    std::atomic<bool> done{false};
    std::thread audioThread([&] {
        std::vector<float> out(256 * 2);
        while (!done)
            mixer.mix(out.data(), 256, kRate);
    });
    auto clip = steadyClip(64);
    for (int i = 0; i < 2000; ++i) {
        VoiceParams p;
        // Pitches run from 1 to 4, so a voice lasts between 16 and 64 frames and ends within a
        // single 256-frame block.
        p.pitch = 1 + (i % 4);
        VoiceId id = mixer.start(clip, p);
        if (i % 3 == 0) mixer.stop(id);
    }
    done = true;
    audioThread.join();
    std::vector<float> out(256 * 2);
    // The audio thread has been joined, so this block is mixed alone. It is longer than the
    // longest voice, so whatever was started last also ends in it.
    mixer.mix(out.data(), 256, kRate);
    EXPECT_EQ(mixer.activeVoices(), 0);
}

TEST(MasterVolume, ClampsAndOutlivesTheScenesOfItsOwnEngineOnly) {
    struct Case {
        float set, expected;
    };
    const Case cases[] = {
        {-0.5f, 0}, {0.3f, 0.3f}, {2, 1}, {std::numeric_limits<float>::quiet_NaN(), 1}};
    Engine engine;
    for (const Case& c : cases) {
        // Going back to 1 keeps a case from passing on the value the previous one left.
        Audio::setMasterVolume(1);
        Audio::setMasterVolume(c.set);
        EXPECT_EQ(Audio::masterVolume(), c.expected) << c.set;
    }
    engine.scenes().add(0, "menu", [](Scene&) {});
    engine.scenes().add(1, "gameplay", [](Scene&) {});
    ASSERT_TRUE(engine.loadSceneNow(0));
    Audio::setMasterVolume(0.4f);
    ASSERT_TRUE(engine.loadSceneNow(1));
    // The scene is changed both ways, at once above and here by a request followed by frames.
    engine.loadScene(0);
    engine.runFrames(10, 1.0f / 60);
    EXPECT_EQ(Audio::masterVolume(), 0.4f);
    EXPECT_EQ(AudioService::of(engine).mixer()->masterVolume(), 0.4f) << "the mixer applies it";

    Engine other;  // the newest engine is now the current one
    EXPECT_EQ(Audio::masterVolume(), 1.0f);
    Audio::setMasterVolume(0.1f);
    EXPECT_EQ(AudioService::of(engine).mixer()->masterVolume(), 0.4f);
}

TEST(AudioSourcePlay, RecordsWhatWouldPlayAndStopsWithItsObject) {
    Engine engine;
    SceneObject& gun = engine.createObject("Gun");
    AudioSource& source = gun.addComponent<AudioSource>();
    source.clip = SoundBank::get("reload");
    source.volume = 0.8f;
    source.pitch = 2;
    source.mute = true;
    source.play();
    source.playOneShot(SoundBank::get("shot_pistol"), 0.5f);

    auto heard = Audio::recorded();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].clip, "reload");
    EXPECT_FALSE(heard[0].oneShot);
    EXPECT_TRUE(heard[0].mute);
    EXPECT_EQ(heard[0].pitch, 2);
    EXPECT_EQ(heard[1].clip, "shot_pistol");
    EXPECT_TRUE(heard[1].oneShot);
    // A one-shot's scale multiplies the source's volume: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(heard[1].volume, 0.4f);

    // The reload runs 0.7 s of real time at pitch 2, so 0.35 s.
    EXPECT_TRUE(source.isPlaying());
    engine.runFrames(30, sl::test::kFrame);
    EXPECT_FALSE(source.isPlaying());
    source.loop = true;
    source.play();
    engine.clock().timeScale = 0;  // a paused game does not stop its music
    engine.runFrames(60, sl::test::kFrame);
    EXPECT_TRUE(source.isPlaying());
    // Switching the object off ends even a looping sound and takes the source out of the active
    // list.
    gun.setActive(false);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(AudioSource::allActive(engine).size(), 0u);
}

TEST(SoundBankClips, EveryNamedSoundIsSynthesisedInRange) {
    for (const std::string& name : SoundBank::names()) {
        AudioClipRef clip = SoundBank::get(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->name, name);
        ASSERT_GT(clip->samples.size(), 100u) << name;
        float peak = 0;
        for (float s : clip->samples) {
            // Checked before the peak is taken, because std::max(peak, NaN) returns peak and would
            // hide the bad sample.
            ASSERT_TRUE(std::isfinite(s)) << name;
            peak = std::max(peak, std::abs(s));
        }
        EXPECT_LE(peak, 1.0f) << name;
        EXPECT_GT(peak, 0.05f) << name;  // audible
    }
    // Adding a sound to the bank or removing one means changing this count.
    EXPECT_EQ(SoundBank::names().size(), 18u);
    EXPECT_NE(SoundBank::get("hitmarker"), nullptr);
    EXPECT_NE(SoundBank::get("headshot"), nullptr);
    EXPECT_GT(SoundBank::get("music")->length(), 5.0f);
    EXPECT_EQ(SoundBank::get("no_such_sound"), nullptr);
}

}  // namespace
}  // namespace sl
