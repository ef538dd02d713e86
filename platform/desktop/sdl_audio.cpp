#include "platform/desktop/sdl_audio.h"

#include <cstring>

#include "platform/core/log.h"

namespace sl::desktop {

SdlAudioOutput::~SdlAudioOutput() {
    close();
}

bool SdlAudioOutput::openDevice() {
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = [](void* user, Uint8* stream, int bytes) {
        auto* self = static_cast<SdlAudioOutput*>(user);
        const int frames = bytes / static_cast<int>(2 * sizeof(float));
        self->mixer_->mix(reinterpret_cast<float*>(stream), frames, self->rate_);
    };
    want.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (!device_) return false;
    rate_ = have.freq;
    return true;
}

bool SdlAudioOutput::open() {
    close();
    subsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!subsystem_ || !openDevice()) {
        const std::string reason = SDL_GetError();
        if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        // No sound card (a server, a container): keep the mixer running on the dummy driver.
        const char* before = SDL_GetHint(SDL_HINT_AUDIODRIVER);
        const std::string previous = before ? before : "";
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        subsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        SDL_SetHint(SDL_HINT_AUDIODRIVER, previous.empty() ? nullptr : previous.c_str());
        if (!subsystem_ || !openDevice()) {
            Log::error(std::string("audio: no output device (") + reason +
                       "; dummy: " + SDL_GetError() + ")");
            if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
            subsystem_ = false;
            return false;
        }
        Log::info("audio: no sound card (" + reason + "); mixing into the dummy driver");
    }
    const char* name = SDL_GetCurrentAudioDriver();
    driver_ = name ? name : "";
    SDL_PauseAudioDevice(device_, Audio::paused() ? 1 : 0);
    return true;
}

void SdlAudioOutput::close() {
    if (device_) SDL_CloseAudioDevice(device_);
    device_ = 0;
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
}

void SdlAudioOutput::pausedChanged(bool paused) {
    if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

}  // namespace sl::desktop
