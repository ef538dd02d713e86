/*
 * Builds the operations as a hidden root with three hidden parts, has each part filled by its own
 * builder, then gives pointers to the parts to the two components that need them.
 */
#include "_Scripts/Mode_Check.h"
#include "content/components/OperationChoice.h"
#include "content/modes/modes.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"

namespace sl::content {

OperationsContent buildOperations(ModeContext& c) {
    OperationsContent out;
    SceneObject& root = c.scene.createObject("Operations");
    root.setActive(false);
    out.root = &root;
    auto part = [&root](const char* name) {
        SceneObject& o = root.createChild(name);
        o.setActive(false);
        return &o;
    };
    out.levels = part("Level_Data");
    out.warZone = part("WarZone_Data");
    out.waves = part("Wave_Data");
    buildSlumStreet(c, *out.levels);
    buildJungle(c, *out.warZone);
    buildMountainPass(c, *out.waves);

    auto& check = root.addComponent<game::Mode_Check>();
    check.WarZone_Data = out.warZone;
    check.Level_Data = out.levels;

    // On a scene object of its own rather than under `root`, so that hiding the operations does
    // not hide it too.
    auto& choice = c.scene.createObject("OperationChoice").addComponent<OperationChoice>();
    choice.operations = &root;
    choice.levels = out.levels;
    choice.warZone = out.warZone;
    choice.waves = out.waves;
    return out;
}

}  // namespace sl::content
