/*
 * Runs a planted charge as two chained routines: the press starts Blast, which hands over to
 * Completed, which calls the subclass's setMissionFlag.
 */
#include "_Level_Scripts/DemolitionObjective.h"

#include "_Scripts/RoutineNames.h"

namespace game {

DemolitionObjective::DemolitionObjective() {
    registerRoutine(routines::Blast, [this] { return Blast(); });
    registerRoutine(routines::Completed, [this] { return Completed(); });
}

void DemolitionObjective::playerEntered() {
    particles->setActive(false);
}

sl::Routine DemolitionObjective::Blast() {
    co_await sl::wait(kFuse);
    blast_particles->setActive(true);
    if (Object_To_Destroy) engine().destroy(*Object_To_Destroy);  // gone after a first blast
    // The flag is left to this second wait, so it is set 5 s after the press, 3 + 2.
    startRoutine(routines::Completed);
}

sl::Routine DemolitionObjective::Completed() {
    co_await sl::wait(kAfterBlast);
    setMissionFlag();
}

}  // namespace game
