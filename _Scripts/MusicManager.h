#pragma once

#include "platform/core/engine.h"
#include "platform/ui/image.h"

namespace game {

// The sound and music toggles. "sound" switches the game's output on and off; "music" is read
// by the music players, which fall silent while it is 0.
class MusicManager : public sl::Component {
public:
    sl::Ref<sl::Image> SoundImg;
    sl::Ref<sl::Image> MusicImg;
    sl::Sprite S_On, S_Off;
    sl::Sprite M_On, M_Off;

    void CheckSound();
    void Sound();
    void Music();

protected:
    void firstFrame() override;
};

}  // namespace game
