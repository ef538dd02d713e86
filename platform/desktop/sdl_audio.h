#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/media/audio.h"

namespace sl::desktop {

// The sound card: an SDL audio device of interleaved stereo floats whose callback pulls one
// engine's mixer (shared, so a callback after the engine is gone still has it). When no real device
// opens (a machine without sound) it falls back to SDL's "dummy" driver, so the mixer still runs
// and the game still times its sounds.
class SdlAudioOutput : public AudioDevice {
public:
    explicit SdlAudioOutput(std::shared_ptr<AudioMixer> mixer) : mixer_(std::move(mixer)) {}
    ~SdlAudioOutput() override;

    // Opens the device and starts it; false (and a logged reason) when even the dummy fails.
    bool open();
    void close();

    void voiceStarted(const VoiceInfo&) override {}
    void pausedChanged(bool paused) override;
    bool mixes() const override { return true; }

    int sampleRate() const { return rate_; }
    const std::string& driver() const { return driver_; }

private:
    bool openDevice();

    std::shared_ptr<AudioMixer> mixer_;
    SDL_AudioDeviceID device_ = 0;
    int rate_ = 0;
    std::string driver_;
    bool subsystem_ = false;
};

}  // namespace sl::desktop
