#pragma once

#include "platform/core/component.h"

namespace sl {
class Scene;
}

namespace sl::content {

// Plays the music loop on its object's audio source, silent while the music switch ("music")
// is off; the other sounds are not touched.
class MusicTrack : public Component {
public:
    float volume = 0.5f;

    // A music player on a new object of `scene`.
    static MusicTrack& addTo(Scene& scene, float volume);

protected:
    void firstFrame() override;
    void frameTick() override;
};

}  // namespace sl::content
