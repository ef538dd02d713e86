/*
 * Copies its fields into the light and the camera at every enable. A missing one does not stop the
 * other, and nothing is put back on disable.
 */
#include "content/components/MissionLook.h"

#include "platform/core/camera.h"
#include "platform/core/light.h"
#include "platform/core/object.h"

namespace sl::content {

void MissionLook::enabled() {
    if (Light* light = sun.get()) {
        light->color = sunColour;
        light->intensity = sunIntensity;
        light->ambient = ambient;
        light->object().transform().setRotation(Quat::euler(sunAngles));
    }
    if (Camera* view = camera.get()) {
        view->skyTop = skyTop;
        view->skyHorizon = skyHorizon;
        view->fogColor = fogColour;
        view->fogStart = fogStart;
        view->fogEnd = fogEnd;
    }
}

}  // namespace sl::content
