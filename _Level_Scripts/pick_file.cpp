/*
 * Carries out the file pickup in two stages, with the mission's flag set at the second.
 */
#include "_Level_Scripts/pick_file.h"

#include "_Level_Scripts/Level_5.h"
#include "_Scripts/RoutineNames.h"
#include "platform/core/mesh_renderer.h"

namespace game {

pick_file::pick_file() {
    registerRoutine(routines::Completed, [this] { return Completed(); });
}

void pick_file::carryOut() {
    // Hides just the mesh; the object itself stays active until Completed has waited and set the
    // flag.
    if (auto* mesh = file->getComponentInChildren<sl::MeshRenderer>(true)) mesh->setEnabled(false);
    startRoutine(routines::Completed);
}

sl::Routine pick_file::Completed() {
    co_await sl::wait(kPickTime);
    Level_5::instance->File_Picked = true;
    file->setActive(false);
}

}  // namespace game
