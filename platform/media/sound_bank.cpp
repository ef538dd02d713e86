/*
 * Computes the game's sound effects and music from sine tones and filtered noise, with no audio
 * files. Small helpers add layers to a silent buffer, and recipes combine them under a name. A
 * lookup runs the matching recipe on first request, limits the samples to -1..1 and keeps the clip
 * for later callers. Noise seeds are fixed, so a recipe gives the same samples each time.
 */
#include "platform/media/sound_bank.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <numbers>

namespace sl {
namespace {

constexpr int kRate = 22050;
constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// A fixed-seed noise source, so every run (and every test) hears the same samples.
class Noise {
public:
    // A zero state would stay zero through every shift and xor, so seed 0 is replaced by 1.
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1) {}
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Maps the 32-bit state to -1..1: dividing by 2^31 gives 0..2, and a state of 2^31 lands
        // on 0.
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t state_;
};

// One-pole low-pass: enough to turn white noise into a thump or a hiss.
class LowPass {
public:
    // The factor is the share of the gap to the input closed with each sample. At 900 Hz it is
    // about 0.23; a lower cutoff gives a smaller step and a duller sound.
    explicit LowPass(float cutoffHz)
        : a_(1.0f - std::exp(-kTau * cutoffHz / static_cast<float>(kRate))) {}
    float operator()(float x) { return y_ += a_ * (x - y_); }

private:
    float a_;
    float y_ = 0;
};

// The count is cut to whole samples: 0.25 seconds gives 5512. This fixes the clip's length, since
// the helpers write only inside the buffer.
std::vector<float> silence(float seconds) {
    return std::vector<float>(static_cast<std::size_t>(seconds * kRate), 0.0f);
}

float seconds(std::size_t i) {
    return static_cast<float>(i) / kRate;
}

// Adds a decaying noise burst and a falling low tone at `at` seconds.
void addBang(std::vector<float>& out, float at, float decay, float cutoff, float thumpHz,
             float gain, std::uint32_t seed) {
    Noise noise(seed);
    LowPass filter(cutoff);
    std::size_t start = static_cast<std::size_t>(at * kRate);
    float phase = 0;
    for (std::size_t i = start; i < out.size(); ++i) {
        float t = seconds(i - start);
        float env = std::exp(-t / decay);
        // A ramp of half a millisecond, about 11 samples, keeps the noise from starting with a
        // hard jump.
        float attack = std::min(1.0f, t * 2000.0f);
        // The phase is summed step by step because the pitch changes; computing it from t times
        // the current pitch would bend the tone wrongly. The pitch falls to 40% over two decay
        // times: with 130 Hz and a decay of 0.07, it reaches 52 Hz after 0.14 seconds.
        phase += kTau * thumpHz * (1.0f - 0.6f * std::min(1.0f, t / (decay * 2))) / kRate;
        out[i] +=
            gain * attack * env * (0.75f * filter(noise.next()) * 2.0f + 0.5f * std::sin(phase));
    }
}

// A short metallic click: a few cycles of a high tone with a very fast decay.
void addClick(std::vector<float>& out, float at, float hz, float gain) {
    std::size_t start = static_cast<std::size_t>(at * kRate);
    for (std::size_t i = start; i < out.size(); ++i) {
        float t = seconds(i - start);
        out[i] += gain * std::exp(-t / 0.006f) * std::sin(kTau * hz * t);
    }
}

void addTone(std::vector<float>& out, float at, float length, float hz, float gain) {
    std::size_t start = static_cast<std::size_t>(at * kRate);
    // A tone that would run past the buffer is cut at its end. A length of 0 leaves the loop
    // empty, so the division by length below is never reached.
    std::size_t end = std::min(out.size(), start + static_cast<std::size_t>(length * kRate));
    for (std::size_t i = start; i < end; ++i) {
        float t = seconds(i - start);
        // Rises over 5 milliseconds, then decays in proportion to the length, down to about 5% at
        // the end, so short and long notes both finish quietly.
        float env = std::min(1.0f, t * 200.0f) * std::exp(-t * 3.0f / length);
        out[i] += gain * env * std::sin(kTau * hz * t);
    }
}

std::vector<float> shot(float length, float decay, float cutoff, float thumpHz, float gain,
                        std::uint32_t seed) {
    auto out = silence(length);
    addBang(out, 0, decay, cutoff, thumpHz, gain, seed);
    addClick(out, 0, 2400, 0.25f * gain);
    return out;
}

std::vector<float> melee() {
    auto out = silence(0.25f);
    Noise noise(71);
    LowPass filter(900);
    for (std::size_t i = 0; i < out.size(); ++i) {
        float t = seconds(i);
        // Half a sine wave over 0.18 seconds: loudest at 0.09, then held at practically zero. The
        // loop assigns rather than adds, so it must run before the bang, which starts at 0.16 and
        // overlaps the fading swoosh.
        float swoosh = std::sin(std::numbers::pi_v<float> * std::min(1.0f, t / 0.18f));
        out[i] = 0.5f * swoosh * filter(noise.next()) * 2.0f;
    }
    addBang(out, 0.16f, 0.03f, 400, 90, 0.6f, 72);
    return out;
}

std::vector<float> reload() {
    auto out = silence(0.7f);
    // Each click is followed 0.01 seconds later by a short, quiet bang that gives it body.
    addClick(out, 0.02f, 1800, 0.5f);
    addBang(out, 0.03f, 0.01f, 3000, 300, 0.2f, 81);
    addClick(out, 0.42f, 2200, 0.6f);
    addBang(out, 0.43f, 0.015f, 2500, 250, 0.3f, 82);
    return out;
}

std::vector<float> music() {
    // Four bars of a low, tense march at 100 beats a minute: a bass on every beat and a
    // minor chord on each bar. It loops seamlessly because every note ends inside the loop.
    constexpr float kBeat = 0.6f;
    // Sixteen beats of 0.6 seconds make a loop of 9.6 seconds.
    auto out = silence(16 * kBeat);
    const float roots[4] = {55.0f, 55.0f, 43.65f, 49.0f};  // A1 A1 F1 G1
    for (int bar = 0; bar < 4; ++bar) {
        float root = roots[bar];
        // The bass sounds an octave above the listed root, so 55 Hz plays as 110, for 0.54 of each
        // 0.6 second beat.
        for (int beat = 0; beat < 4; ++beat)
            addTone(out, (bar * 4 + beat) * kBeat, kBeat * 0.9f, root * 2, 0.35f);
        // The ratios are the root two octaves up, its minor third and its fifth: over 55 Hz about
        // 220, 262 and 330 Hz. Each chord lasts 2.28 of the bar's 2.4 seconds.
        for (float ratio : {4.0f, 4.0f * 1.189f, 4.0f * 1.498f})
            addTone(out, bar * 4 * kBeat, 4 * kBeat * 0.95f, root * ratio, 0.08f);
    }
    // A bang runs on to the end of the buffer, but the last one starts at 8.4 seconds and decays
    // so fast that nothing audible is left where the loop joins.
    for (int beat = 0; beat < 16; beat += 2)
        addBang(out, beat * kBeat, 0.05f, 300, 60, 0.25f, 90);
    return out;
}

using Recipe = std::function<std::vector<float>()>;

// Recipes are stored as functions, so a sound costs no work until it is asked for. The order here
// is also the order of names(), and a name must appear once, because get() takes the first match.
const std::vector<std::pair<std::string, Recipe>>& recipes() {
    static const std::vector<std::pair<std::string, Recipe>> list{
        {"shot_pistol", [] { return shot(0.35f, 0.05f, 3500, 160, 0.8f, 11); }},
        {"shot_smg", [] { return shot(0.22f, 0.035f, 4200, 190, 0.7f, 12); }},
        {"shot_shotgun", [] { return shot(0.7f, 0.12f, 1800, 90, 1.0f, 13); }},
        {"shot_rifle", [] { return shot(0.45f, 0.07f, 3000, 130, 0.9f, 14); }},
        {"shot_lmg", [] { return shot(0.4f, 0.065f, 2600, 110, 0.9f, 15); }},
        {"shot_sniper", [] { return shot(1.0f, 0.16f, 2200, 80, 1.0f, 16); }},
        {"shot_enemy", [] { return shot(0.4f, 0.06f, 2400, 140, 0.7f, 17); }},
        {"melee", melee},
        {"reload", reload},
        {"explosion", [] { return shot(1.8f, 0.4f, 700, 45, 1.0f, 18); }},
        {"hit",
         [] {
             auto out = silence(0.1f);
             addBang(out, 0, 0.015f, 2000, 220, 0.6f, 19);
             return out;
         }},
        {"flesh",
         [] {
             auto out = silence(0.15f);
             addBang(out, 0, 0.03f, 600, 110, 0.7f, 20);
             return out;
         }},
        // The player's hit marker: a short high tick, and a brighter two-note ring for a head.
        {"hitmarker",
         [] {
             auto out = silence(0.08f);
             addTone(out, 0, 0.05f, 1760, 0.45f);
             return out;
         }},
        {"headshot",
         [] {
             // The second note enters at 0.06, before the first ends at 0.07, so the two run
             // together without a gap.
             auto out = silence(0.22f);
             addTone(out, 0, 0.07f, 1976, 0.45f);
             addTone(out, 0.06f, 0.15f, 2637, 0.4f);
             return out;
         }},
        {"footstep",
         [] {
             auto out = silence(0.1f);
             addBang(out, 0, 0.02f, 500, 70, 0.4f, 21);
             return out;
         }},
        {"click",
         [] {
             auto out = silence(0.04f);
             addClick(out, 0, 3000, 0.5f);
             return out;
         }},
        {"coin",
         [] {
             auto out = silence(0.35f);
             addTone(out, 0, 0.1f, 988, 0.4f);
             addTone(out, 0.08f, 0.27f, 1319, 0.4f);
             return out;
         }},
        {"music", music},
    };
    return list;
}

}  // namespace

AudioClipRef SoundBank::get(std::string_view name) {
    static std::mutex mutex;
    static std::map<std::string, AudioClipRef, std::less<>> made;
    // Held while the recipe runs, so two threads asking for the same new sound share one clip. A
    // recipe must not call get() itself, as this mutex cannot be locked twice by one thread.
    std::lock_guard lock(mutex);
    if (auto it = made.find(name); it != made.end()) return it->second;
    for (const auto& [clipName, recipe] : recipes()) {
        if (clipName != name) continue;
        auto clip = std::make_shared<AudioClip>();
        clip->name = clipName;
        clip->sampleRate = kRate;
        clip->samples = recipe();
        // Layers add up: a bang of gain 1 can by its formula come near 1.5 from noise plus 0.5
        // from the tone, beyond the range a clip promises.
        for (float& s : clip->samples)
            s = std::clamp(s, -1.0f, 1.0f);
        made.emplace(clipName, clip);
        return clip;
    }
    // An unknown name gives null and is not remembered; AudioSource::playOneShot() ignores such a
    // clip.
    return nullptr;
}

const std::vector<std::string>& SoundBank::names() {
    static const std::vector<std::string> list = [] {
        std::vector<std::string> out;
        for (const auto& r : recipes())
            out.push_back(r.first);
        return out;
    }();
    return list;
}

}  // namespace sl
