#pragma once

#include "platform/core/engine.h"

namespace game {

// Picks between the war-zone content and the level content of a scene from two one-shot
// flags in the progress store.
class Mode_Check : public sl::Component {
public:
    sl::Ref<sl::SceneObject> WarZone_Data;
    sl::Ref<sl::SceneObject> Level_Data;

protected:
    void firstFrame() override;
};

}  // namespace game
