/*
 * Plays a component's clip and its one-shots as voices of the engine's sound output. One record is
 * kept for each started voice, with its id, end time and the parameters last sent. Starting a
 * voice wakes the frame tick, which drops records past their end time, sends changed parameters
 * for the others and goes to rest once none is left. Disabling the source stops them all.
 */
#include "platform/media/audio_source.h"

#include <limits>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace sl {

VoiceParams AudioSource::params(float volumeScale, bool looping) const {
    VoiceParams p;
    p.volume = volume * volumeScale;
    p.pitch = pitch;
    p.mute = mute;
    p.loop = looping;
    p.spatialBlend = spatialBlend;
    // A purely 2D source reports a fixed position, so moving its object never makes its parameters
    // differ from those sent.
    p.position = spatialBlend > 0 ? transform().position() : Vec3{};
    p.minDistance = minDistance;
    p.maxDistance = maxDistance;
    return p;
}

double AudioSource::now() const {
    return engine().clock().unscaledTime;
}

AudioService& AudioSource::output() const {
    return AudioService::of(engine());
}

void AudioSource::play() {
    // Only the old main voice gives way; one-shots sound on. This comes before the clip check, so
    // play() without a clip still silences the previous one.
    std::erase_if(voices_, [this](const Voice& v) {
        if (v.main) output().stopVoice(v.id);
        return v.main;
    });
    if (!clip) {
        Log::warning("AudioSource " + object().path() + ": play() without a clip");
        return;
    }
    VoiceParams p = params(1, loop);
    // A 2 second clip at pitch 2 ends 1 second from now. A pitch of zero or less counts as 1,
    // which keeps the division valid.
    double ends = loop ? std::numeric_limits<double>::infinity()
                       : now() + clip->length() / (pitch > 0 ? pitch : 1.0f);
    voices_.push_back({output().startVoice(clip, p, false), ends, 1, true, p});
    wake(kFrameTick);
}

void AudioSource::playOneShot(AudioClipRef oneShot, float volumeScale) {
    if (!oneShot) return;
    VoiceParams p = params(volumeScale, false);
    double ends = now() + oneShot->length() / (pitch > 0 ? pitch : 1.0f);
    voices_.push_back({output().startVoice(oneShot, p, true), ends, volumeScale, false, p});
    wake(kFrameTick);
}

void AudioSource::stop() {
    for (const Voice& v : voices_)
        output().stopVoice(v.id);
    voices_.clear();
}

bool AudioSource::isPlaying() const {
    for (const Voice& v : voices_)
        if (v.main && now() < v.endsAt) return true;
    return false;
}

std::vector<AudioSource*> AudioSource::allActive(const Engine& engine) {
    return engine.findComponents<AudioSource>();
}

void AudioSource::enabled() {
    if (playOnAwake && clip) play();
}

void AudioSource::disabled() {
    stop();
}

// Voices that have run their length are forgotten; the others hear about changes of volume,
// pitch, mute and position made since the last frame.
void AudioSource::frameTick() {
    double t = now();
    std::erase_if(voices_, [t](const Voice& v) { return t >= v.endsAt; });
    for (Voice& v : voices_) {
        VoiceParams p = params(v.scale, v.main && loop);
        if (p == v.sent) continue;
        output().updateVoice(v.id, p);
        v.sent = p;
    }
    // A silent source has nothing to do until it plays again.
    if (voices_.empty()) rest(kFrameTick);
}

}  // namespace sl
