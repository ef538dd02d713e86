/*
 * Starting a voice tells the current device and, if that device mixes, also queues the voice on
 * the AudioMixer, whose mix() the device pulls from its own thread; the recorder only notes what
 * was started. Callers never touch the playing voices: they queue commands under a lock, and mix()
 * swaps the queue out, applies it in order and sums the voices with the lock released. The Audio
 * functions just forward to the service of the engine at hand.
 */
#include "platform/media/audio.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace sl {
namespace {

// Commands waiting for the audio thread. A device whose callback has stopped (a suspended
// sound card) must not let a long session pile them up.
constexpr std::size_t kMaxPending = 8192;

AudioService& service() {
    return AudioService::of(Engine::require());
}

// A pitch from a scene value: silly values would stall or race the resampler.
float usablePitch(float pitch) {
    // Tested first because std::clamp would let NaN through. Zero and negative pitches come out as
    // 0.05, so a voice always moves forward.
    if (std::isnan(pitch)) return 1.0f;
    return std::clamp(pitch, 0.05f, 8.0f);
}

}  // namespace

// --- recording device ------------------------------------------------------------------------

void RecordingAudioDevice::voiceStarted(const VoiceInfo& voice) {
    std::lock_guard lock(mutex_);
    // Dropping the older half at once, 2048 of 4096, means the costly shift happens once in 2048
    // starts rather than at each one.
    if (voices_.size() >= kKept) voices_.erase(voices_.begin(), voices_.begin() + kKept / 2);
    voices_.push_back(voice);
}

std::vector<VoiceInfo> RecordingAudioDevice::recorded() const {
    std::lock_guard lock(mutex_);
    return voices_;
}

void RecordingAudioDevice::clear() {
    std::lock_guard lock(mutex_);
    voices_.clear();
}

// --- mixer -----------------------------------------------------------------------------------

struct AudioMixer::Voice {
    VoiceId id;
    AudioClipRef clip;
    VoiceParams params;
    // Fractional, since pitch and differing sample rates rarely step by whole samples; a double
    // keeps the fraction exact enough deep into a long clip.
    double position = 0;  // in clip samples
};

struct AudioMixer::Command {
    enum class Kind { Start, Update, Stop, StopAll };
    Kind kind;
    VoiceId id = 0;
    AudioClipRef clip;
    VoiceParams params;
};

// Defined here because the vectors in the header hold Voice and Command, which are complete types
// only from this point on.
AudioMixer::AudioMixer() = default;
AudioMixer::~AudioMixer() = default;

VoiceId AudioMixer::start(AudioClipRef clip, const VoiceParams& params) {
    VoiceId id = newVoiceId();
    // The caller gets an id even when nothing will sound, here or with a full queue; later updates
    // and stops for it find no voice and do nothing.
    if (!clip) return id;
    std::lock_guard lock(mutex_);
    if (pending_.size() >= kMaxPending) return id;
    pending_.push_back({Command::Kind::Start, id, std::move(clip), params});
    return id;
}

void AudioMixer::update(VoiceId id, const VoiceParams& params) {
    std::lock_guard lock(mutex_);
    if (pending_.size() >= kMaxPending) return;
    pending_.push_back({Command::Kind::Update, id, nullptr, params});
}

void AudioMixer::stop(VoiceId id) {
    std::lock_guard lock(mutex_);
    // Not held to kMaxPending: a dropped start or update is a small loss, but a dropped stop would
    // leave a looping voice sounding on.
    pending_.push_back({Command::Kind::Stop, id, nullptr, {}});
}

void AudioMixer::stopAll() {
    std::lock_guard lock(mutex_);
    // Whatever was queued before is overruled anyway, and clearing it also frees a queue that had
    // filled up.
    pending_.clear();
    pending_.push_back({Command::Kind::StopAll, 0, nullptr, {}});
}

void AudioMixer::setMasterVolume(float volume) {
    if (std::isnan(volume)) {
        Log::error("Audio: refused a master volume that is not a number");
        return;
    }
    master_ = clamp01(volume);
}

void AudioMixer::setListener(Vec3 position, Quat rotation) {
    // Both are set under one lock so that mix() never pairs a new position with an old rotation.
    std::lock_guard lock(mutex_);
    listenerPosition_ = position;
    listenerRotation_ = rotation;
}

void AudioMixer::apply(std::vector<Command>& commands) {
    auto byId = [this](VoiceId id) {
        return std::find_if(voices_.begin(), voices_.end(),
                            [id](const Voice& v) { return v.id == id; });
    };
    // Order matters: a voice started and stopped between two mixes is added and removed here
    // without being heard.
    for (Command& c : commands) {
        switch (c.kind) {
            case Command::Kind::Start:
                voices_.push_back({c.id, std::move(c.clip), c.params});
                break;
            case Command::Kind::Update:
                // A voice that played out is already gone, so an unknown id is normal and ignored.
                if (auto it = byId(c.id); it != voices_.end()) it->params = c.params;
                break;
            case Command::Kind::Stop:
                if (auto it = byId(c.id); it != voices_.end()) voices_.erase(it);
                break;
            case Command::Kind::StopAll:
                voices_.clear();
                break;
        }
    }
    // Must be empty before the next swap in mix(), or these commands would be queued again. Its
    // storage is kept, so the two vectors trade buffers instead of allocating afresh.
    commands.clear();
}

void AudioMixer::mix(float* out, int frames, int sampleRate) {
    if (frames <= 0) return;
    // Voices are added onto the buffer, so it has to start at zero; this is also the silence left
    // by the early return below.
    std::fill(out, out + static_cast<std::size_t>(frames) * 2, 0.0f);
    Vec3 listener;
    Quat listenerRotation;
    {
        std::lock_guard lock(mutex_);
        taken_.swap(pending_);
        listener = listenerPosition_;
        listenerRotation = listenerRotation_;
    }
    // Done even while paused, so that the queue drains and stops take effect; positions do not
    // move until mixing resumes.
    apply(taken_);
    if (paused_.load() || sampleRate <= 0) {
        active_ = static_cast<int>(voices_.size());
        return;
    }
    const float master = master_.load();
    for (Voice& v : voices_) {
        const AudioClip& clip = *v.clip;
        const auto n = clip.samples.size();
        const VoiceParams& p = v.params;

        // Distance fades a positioned voice (full up to minDistance, then 1/d, silent past
        // maxDistance) and pans it by its side of the listener.
        float fade = 1, pan = 0;
        if (p.spatialBlend > 0) {
            Vec3 offset = p.position - listener;
            float d = offset.length();
            float near = std::max(p.minDistance, 1e-3f);
            // With minDistance 2 and d = 8 this is 0.25, and a blend of 0.5 then gives a fade of
            // 0.625. The floor on `near` keeps the division away from zero.
            float att = d >= p.maxDistance ? 0.0f : std::min(1.0f, near / std::max(d, near));
            float blend = clamp01(p.spatialBlend);
            fade = lerp(1.0f, att, blend);
            // The sideways part of the direction as the listener faces, from -1 to 1. At the
            // listener's own spot there is no direction, so the voice stays centred.
            if (d > 1e-4f) pan = (listenerRotation.inverse() * offset).x / d * blend;
        }
        float gain = p.mute ? 0.0f : std::max(0.0f, p.volume) * master * fade;
        // Equal-power panning: pan 0 gives 45 degrees and a factor of 1 on both sides, pan 1 gives
        // 0 on the left and about 1.41 on the right, so the summed power stays the same.
        float angle = (pan + 1) * std::numbers::pi_v<float> / 4;
        float left = gain * std::cos(angle) * std::numbers::sqrt2_v<float>;
        float right = gain * std::sin(angle) * std::numbers::sqrt2_v<float>;

        // Clip samples per output frame: a 22050 Hz clip on a 44100 Hz output steps by 0.5 at
        // pitch 1. A muted voice steps on too, so unmuting finds it further along.
        const double step = usablePitch(p.pitch) * clip.sampleRate / sampleRate;
        for (int f = 0; f < frames; ++f) {
            if (v.position >= static_cast<double>(n)) {
                if (!p.loop || n == 0) break;
                // Keeps the overshoot, so a loop does not drift: in a clip of 100 samples, 100.5
                // becomes 0.5.
                v.position = std::fmod(v.position, static_cast<double>(n));
            }
            auto i = static_cast<std::size_t>(v.position);
            float frac = static_cast<float>(v.position - static_cast<double>(i));
            // The last sample blends into the first when looping, and into itself otherwise, so
            // nothing is read past the end.
            std::size_t j = i + 1 < n ? i + 1 : (p.loop ? 0 : i);
            float s = lerp(clip.samples[i], clip.samples[j], frac);
            out[2 * f] += s * left;
            out[2 * f + 1] += s * right;
            v.position += step;
        }
    }
    // A looping voice stays until it is stopped, unless its clip has no samples.
    std::erase_if(voices_, [](const Voice& v) {
        return v.clip->samples.empty() ||
               (!v.params.loop && v.position >= static_cast<double>(v.clip->samples.size()));
    });
    active_ = static_cast<int>(voices_.size());
}

// --- one engine's audio ----------------------------------------------------------------------

AudioService::AudioService(Engine&) {}

AudioService::~AudioService() {
    mixer_->stopAll();  // a device still pulling the mixer hears silence from now on
}

AudioService& AudioService::of(Engine& engine) {
    return engine.service<AudioService>();
}

std::shared_ptr<AudioDevice> AudioService::device() const {
    std::lock_guard lock(mutex_);
    // Returns a shared pointer, so the caller can go on using the device after the lock is
    // released even if another is installed meanwhile.
    return device_;
}

void AudioService::setDevice(std::shared_ptr<AudioDevice> device) {
    std::lock_guard lock(mutex_);
    // A null device brings the recorder back, so device_ is never empty.
    device_ = device ? std::move(device) : recorder_;
}

std::vector<VoiceInfo> AudioService::recorded() const {
    std::lock_guard lock(mutex_);
    if (device_ != recorder_) return {};
    return recorder_->recorded();
}

void AudioService::clearRecorded() {
    // Needs no lock here: recorder_ is never reassigned, and it guards its own list. It works
    // while another device is installed too.
    recorder_->clear();
}

bool AudioService::paused() const {
    return mixer_->paused();
}

void AudioService::setPaused(bool paused) {
    // Setting the same state twice tells the device nothing the second time.
    if (mixer_->setPaused(paused)) device()->pausedChanged(paused);
}

VoiceId AudioService::startVoice(const AudioClipRef& clip, const VoiceParams& params,
                                 bool oneShot) {
    auto out = device();
    // Both branches draw ids from the mixer's counter, so ids stay unique when the device is
    // changed.
    VoiceId id = out->mixes() ? mixer_->start(clip, params) : mixer_->newVoiceId();
    if (clip) {
        out->voiceStarted({id, clip->name, params.volume, params.pitch, oneShot, params.loop,
                           params.mute, params.spatialBlend, params.position});
    }
    return id;
}

void AudioService::updateVoice(VoiceId id, const VoiceParams& params) {
    // A device that does not mix is not told of changes; it knows a voice only as it was started.
    if (device()->mixes()) mixer_->update(id, params);
}

void AudioService::stopVoice(VoiceId id) {
    auto out = device();
    out->voiceStopped(id);
    if (out->mixes()) mixer_->stop(id);
}

// --- shorthands --------------------------------------------------------------------------------

float Audio::masterVolume() {
    return service().mixer()->masterVolume();
}

void Audio::setMasterVolume(float volume) {
    service().mixer()->setMasterVolume(volume);
}

bool Audio::paused() {
    return service().paused();
}

void Audio::setPaused(bool paused) {
    service().setPaused(paused);
}

AudioMixer& Audio::mixer() {
    return *service().mixer();
}

void Audio::setListener(Vec3 position, Quat rotation) {
    mixer().setListener(position, rotation);
}

void Audio::setDevice(std::shared_ptr<AudioDevice> device) {
    service().setDevice(std::move(device));
}

AudioDevice& Audio::device() {
    return *service().device();
}

std::vector<VoiceInfo> Audio::recorded() {
    return service().recorded();
}

void Audio::clearRecorded() {
    service().clearRecorded();
}

VoiceId Audio::startVoice(const AudioClipRef& clip, const VoiceParams& params, bool oneShot) {
    return service().startVoice(clip, params, oneShot);
}

void Audio::updateVoice(VoiceId id, const VoiceParams& params) {
    service().updateVoice(id, params);
}

void Audio::stopVoice(VoiceId id) {
    service().stopVoice(id);
}

}  // namespace sl
