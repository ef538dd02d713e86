#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sl {
class Text;
}

namespace sl::content {

// The objective box of the modes beyond the story: what to do and how far the player is
// (the survival wave, the level's kills against its quota, the waves of the pass). At the
// end of a survival run it keeps the best wave reached.
class ModeReadout : public Component {
public:
    enum class Mode { Survival, Levels, WarZone, Waves };

    Mode mode = Mode::Survival;
    Ref<SceneObject> box;
    Ref<Text> title;
    Ref<Text> line;

protected:
    void enabled() override;
    void frameTick() override;

private:
    void showSurvival();
    void showLevel();
    void showWaves();
    bool runOver() const;
};

}  // namespace sl::content
