#pragma once

#include "platform/core/engine.h"
#include "platform/ui/slider.h"

namespace game {

// The volume slider: its value is kept under "musicvolume" and sets how loud the game is.
class SoundManager : public sl::Component {
public:
    sl::Ref<sl::Slider> volumeslider;  // range 0..1

    // Bound to the slider's value-changed event.
    void ChangeVolume();
    void Save();
    void Load();

    // The engine's master volume from the store: the sound toggle (on or off) times the
    // slider's level. Every control that changes either applies it through here, so turning
    // the sound on again brings back the level the slider shows.
    static void applyMasterVolume();

protected:
    void firstFrame() override;
};

}  // namespace game
