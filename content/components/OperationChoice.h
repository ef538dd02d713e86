#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sl::content {

// In the gameplay scene: shows the operations content when operations were chosen on the
// front end (and neither the story nor survival was), with the stored operation's part
// shown. The story's and survival's own flags win, so the story director and the level-mode
// controller, which both own "Level_Number", are never shown together. The operations root
// carries Mode_Check, whose one-shot flags then agree with the stored operation.
class OperationChoice : public Component {
public:
    enum Operation { Levels = 1, WarZone = 2, Waves = 3 };

    Ref<SceneObject> operations;
    Ref<SceneObject> levels;
    Ref<SceneObject> warZone;
    Ref<SceneObject> waves;

    // The operation this scene plays, or 0 when it plays no operation.
    static int chosen();

protected:
    void firstFrame() override;
};

}  // namespace sl::content
