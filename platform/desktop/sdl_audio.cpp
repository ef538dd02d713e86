#include "platform/desktop/sdl_audio.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/core/log.h"

namespace sl::desktop {
namespace {

// ALSA writes its own lines to the terminal while SDL looks for a sound card, a dozen of them
// where there is none, and offers no switch through SDL: the standard error stream goes to
// /dev/null for as long as the search lasts, and the game says in one line what came of it.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ < 0) return;
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

}  // namespace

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
    bool opened = false;
    {
        QuietStderr quiet;
        subsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        opened = subsystem_ && openDevice();
    }
    if (!opened) {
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
        Log::warning("audio: no sound device: sound is off");
        Log::info("audio: " + reason + "; mixing into the dummy driver");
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
