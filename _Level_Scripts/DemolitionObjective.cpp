#include "_Level_Scripts/DemolitionObjective.h"

namespace game {

DemolitionObjective::DemolitionObjective() {
    registerRoutine("Blast", [this] { return Blast(); });
    registerRoutine("Completed", [this] { return Completed(); });
}

void DemolitionObjective::playerEntered() {
    particles->setActive(false);
}

sl::Routine DemolitionObjective::Blast() {
    co_await sl::wait(kFuse);
    blast_particles->setActive(true);
    if (Object_To_Destroy) engine().destroy(*Object_To_Destroy);  // gone after a first blast
    startRoutine("Completed");
}

sl::Routine DemolitionObjective::Completed() {
    co_await sl::wait(kAfterBlast);
    setMissionFlag();
}

}  // namespace game
