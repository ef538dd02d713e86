#pragma once

#include "platform/core/engine.h"
#include "platform/ui/button.h"

namespace game {

// Press-and-drag turning control: while the button is held it grows towards `zoomScale` times
// its first-frame size, and a horizontal drag turns `gunparent` about its own up axis.
class GunInteraction : public sl::Component {
public:
    sl::Ref<sl::Button> gunButton;
    float zoomScale = 1.5f;
    float zoomSpeed = 3.0f;
    sl::Vec3 originalScale;
    bool isZoomed = false;
    sl::Ref<sl::SceneObject> gunparent;
    sl::Vec3 lastMousePosition;
    float rotationSpeed = 5.0f;

    // Pointer handlers of the button.
    void OnDown();
    void OnUp();

protected:
    void firstFrame() override;
    void frameTick() override;

private:
    void easeScale(float dt);
    void turnByDrag(float dt);
};

}  // namespace game
