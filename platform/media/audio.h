#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/service.h"
#include "platform/media/audio_clip.h"

namespace sl {

class Engine;

using VoiceId = std::uint64_t;

// How one voice sounds; sent to the mixer when it starts and whenever its source changes.
struct VoiceParams {
    float volume = 1;
    float pitch = 1;
    bool mute = false;
    bool loop = false;
    float spatialBlend = 0;  // 0: heard the same everywhere; 1: placed at `position`
    Vec3 position;
    float minDistance = 1;    // full volume up to here
    float maxDistance = 500;  // silent beyond here
    bool operator==(const VoiceParams&) const = default;
};

// What a device hears about: one record per started voice.
struct VoiceInfo {
    VoiceId id = 0;
    std::string clip;
    float volume = 1;  // the source's volume times the one-shot scale; without the master
    float pitch = 1;
    bool oneShot = false;
    bool loop = false;
    bool mute = false;
    float spatialBlend = 0;
    Vec3 position;
};

// Where sound goes. The desktop installs one that opens the sound card and pulls its engine's
// mixer from its callback; headless, the recording device keeps what would play.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual void voiceStarted(const VoiceInfo& voice) = 0;
    virtual void voiceStopped(VoiceId /*id*/) {}
    virtual void pausedChanged(bool /*paused*/) {}
    // Whether voices should be started on the mixer (a device that pulls it).
    virtual bool mixes() const { return false; }
};

class RecordingAudioDevice : public AudioDevice {
public:
    void voiceStarted(const VoiceInfo& voice) override;
    std::vector<VoiceInfo> recorded() const;
    void clear();

private:
    static constexpr std::size_t kKept = 4096;  // a long headless run keeps only the latest
    mutable std::mutex mutex_;
    std::vector<VoiceInfo> voices_;
};

// Mixes the playing voices into interleaved stereo floats. The main thread starts, updates
// and stops voices; the audio callback thread calls mix(). The two meet only at a short
// queue swap, so neither waits for the other's work.
class AudioMixer {
public:
    AudioMixer();
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    VoiceId start(AudioClipRef clip, const VoiceParams& params);
    // An id for a voice that a non-mixing device keeps track of.
    VoiceId newVoiceId() { return nextId_.fetch_add(1); }
    void update(VoiceId id, const VoiceParams& params);
    void stop(VoiceId id);
    void stopAll();
    void setListener(Vec3 position, Quat rotation = Quat::identity());
    // The one output volume, 0..1, applied by mix(); any thread.
    float masterVolume() const { return master_.load(); }
    void setMasterVolume(float volume);
    // A paused mixer puts out silence and keeps its voices where they are. Returns whether
    // the flag changed.
    bool paused() const { return paused_.load(); }
    bool setPaused(bool paused) { return paused_.exchange(paused) != paused; }

    // Audio thread: fills frames * 2 floats. Pitch resamples the clip, the volume is scaled
    // by the master volume, positioned voices fade with distance and pan by the listener.
    void mix(float* out, int frames, int sampleRate);
    // Voices still sounding after the last mix (any thread).
    int activeVoices() const { return active_.load(); }

private:
    struct Voice;
    struct Command;
    void apply(std::vector<Command>& commands);

    mutable std::mutex mutex_;  // guards pending_ and listener_
    std::vector<Command> pending_;
    Vec3 listenerPosition_;
    Quat listenerRotation_;
    std::vector<Voice> voices_;   // audio thread only
    std::vector<Command> taken_;  // audio thread only
    std::atomic<VoiceId> nextId_{1};
    std::atomic<int> active_{0};
    std::atomic<float> master_{1.0f};
    std::atomic<bool> paused_{false};
};

// One engine's sound output: its mixer (which holds the master volume and the paused flag)
// and the device. A service, so it outlives every scene of its engine.
class AudioService : public Service {
public:
    explicit AudioService(Engine&);
    ~AudioService() override;
    static AudioService& of(Engine& engine);

    // Shared with a device whose callback may run after the engine is gone.
    const std::shared_ptr<AudioMixer>& mixer() const { return mixer_; }
    std::shared_ptr<AudioDevice> device() const;
    void setDevice(std::shared_ptr<AudioDevice> device);
    std::vector<VoiceInfo> recorded() const;
    void clearRecorded();

    bool paused() const;
    void setPaused(bool paused);

    VoiceId startVoice(const AudioClipRef& clip, const VoiceParams& params, bool oneShot);
    void updateVoice(VoiceId id, const VoiceParams& params);
    void stopVoice(VoiceId id);

private:
    std::shared_ptr<AudioMixer> mixer_ = std::make_shared<AudioMixer>();
    mutable std::mutex mutex_;  // guards device_
    std::shared_ptr<RecordingAudioDevice> recorder_ = std::make_shared<RecordingAudioDevice>();
    std::shared_ptr<AudioDevice> device_ = recorder_;
};

// Shorthand for the current engine's sound output (see Engine::current()); throws
// MissingReference when no engine exists.
class Audio {
public:
    static float masterVolume();
    // Clamped to 0..1; NaN is refused with a logged error.
    static void setMasterVolume(float volume);
    static bool paused();
    // The desktop pauses sound while the window is minimised.
    static void setPaused(bool paused);

    static AudioMixer& mixer();
    static void setListener(Vec3 position, Quat rotation = Quat::identity());

    static void setDevice(std::shared_ptr<AudioDevice> device);
    static AudioDevice& device();
    // What the recording device heard (empty when another device is installed).
    static std::vector<VoiceInfo> recorded();
    static void clearRecorded();

    // Used by audio sources: tells the device and, when it mixes, starts the voice.
    static VoiceId startVoice(const AudioClipRef& clip, const VoiceParams& params, bool oneShot);
    static void updateVoice(VoiceId id, const VoiceParams& params);
    static void stopVoice(VoiceId id);
};

}  // namespace sl
