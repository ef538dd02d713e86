/*
 * Small building blocks for the mode builders, which hang components or a child object on the root
 * they are given. The sun, the camera and the HUD texts come from the ModeContext, so the modes
 * work on one shared set instead of owning their own.
 */
#include "content/components/KillResupply.h"
#include "content/components/MissionLook.h"
#include "content/components/PlayerStart.h"
#include "content/modes/modes.h"
#include "content/scenes/gameplay_hud.h"
#include "platform/core/camera.h"
#include "platform/core/light.h"
#include "platform/core/object.h"
#include "platform/kit/navigation/nav_baker.h"
#include "platform/ui/text.h"

namespace sl::content {

MissionLook& modeLook(ModeContext& c, SceneObject& root) {
    auto& look = root.addComponent<MissionLook>();
    look.sun = &c.sun;
    look.camera = &c.camera;
    return look;
}

void modeReadout(ModeContext& c, SceneObject& root, ModeReadout::Mode mode) {
    auto& readout = root.addComponent<ModeReadout>();
    readout.mode = mode;
    readout.box = c.hud.objectiveBox;
    readout.title = c.hud.missionLabel;
    readout.line = c.hud.objectiveText;
    // Both components are added on every call, so a builder calls this once per root.
    root.addComponent<KillResupply>();
}

SceneObject& playerStart(SceneObject& root, Vec3 position, float yaw) {
    SceneObject& start = root.createChild("Player Start");
    // Position and yaw are local to `root`: under a root turned by kModeTurn, the start turns with
    // it.
    start.transform().setLocalPosition(position);
    start.transform().setLocalRotation(Quat::euler(0, yaw, 0));
    start.addComponent<PlayerStart>();
    return start;
}

SceneObject& modeMap(SceneObject& root, const std::string& name) {
    SceneObject& map = root.createChild(name);
    map.addComponent<NavBaker>();
    return map;
}

SceneObject& point(SceneObject& parent, const std::string& name, Vec3 position) {
    SceneObject& p = parent.createChild(name);
    p.transform().setLocalPosition(position);
    return p;
}

}  // namespace sl::content
