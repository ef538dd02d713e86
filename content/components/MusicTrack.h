#pragma once

#include "platform/core/component.h"

namespace sl::content {

// Plays the music loop on its object's audio source, silent while the music switch ("music")
// is off; the other sounds are not touched.
class MusicTrack : public Component {
protected:
    void firstFrame() override;
    void frameTick() override;
};

}  // namespace sl::content
