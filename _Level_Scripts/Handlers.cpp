/*
 * Fills the handler table with the level-script classes, giving each a block under its class name
 * and attaching the methods meant to be called through it. The director exposes its two endings
 * and the objectives their press, while the missions and the survival manager are added without
 * methods.
 */
#include "_Level_Scripts/Handlers.h"

#include "_Level_Scripts/Comunication_Equipment_Destroy.h"
#include "_Level_Scripts/DemolitionObjective.h"
#include "_Level_Scripts/Destroy_Tank.h"
#include "_Level_Scripts/Level_1.h"
#include "_Level_Scripts/Level_10.h"
#include "_Level_Scripts/Level_2.h"
#include "_Level_Scripts/Level_3.h"
#include "_Level_Scripts/Level_4.h"
#include "_Level_Scripts/Level_5.h"
#include "_Level_Scripts/Level_6.h"
#include "_Level_Scripts/Level_7.h"
#include "_Level_Scripts/Level_8.h"
#include "_Level_Scripts/Level_9.h"
#include "_Level_Scripts/Mission.h"
#include "_Level_Scripts/MissionObjective.h"
#include "_Level_Scripts/ObjectiveMission.h"
#include "_Level_Scripts/Story_Levels.h"
#include "_Level_Scripts/Survival_Manager.h"
#include "_Level_Scripts/pick_file.h"
#include "platform/ui/handler_table.h"

namespace game {

void addLevelScriptHandlers(sl::HandlerTable& table) {
    // A mission ends through one of these: complete shows the banner and later advances the stored
    // mission number, whereas Fail goes straight to the game manager and leaves that number alone.
    table.add<Story_Levels>("Story_Levels")
        .on(SL_HANDLER(Story_Levels, complete))
        .on(SL_HANDLER(Story_Levels, Fail));
    table.add<Survival_Manager>("Survival_Manager");
    table.add<Mission>("Mission");
    table.add<ObjectiveMission>("ObjectiveMission");
    table.add<Level_1>("Level_1");
    table.add<Level_2>("Level_2");
    table.add<Level_3>("Level_3");
    table.add<Level_4>("Level_4");
    table.add<Level_5>("Level_5");
    table.add<Level_6>("Level_6");
    table.add<Level_7>("Level_7");
    table.add<Level_8>("Level_8");
    table.add<Level_9>("Level_9");
    table.add<Level_10>("Level_10");
    table.add<MissionObjective>("MissionObjective").on(SL_HANDLER(MissionObjective, clicked));
    // The press is implemented once, in MissionObjective, yet the derived objectives list it again
    // under their own names, so a new objective class needs its own block as well.
    table.add<DemolitionObjective>("DemolitionObjective")
        .on(SL_HANDLER(DemolitionObjective, clicked));
    table.add<pick_file>("pick_file").on(SL_HANDLER(pick_file, clicked));
    table.add<Destroy_Tank>("Destroy_Tank").on(SL_HANDLER(Destroy_Tank, clicked));
    table.add<Comunication_Equipment_Destroy>("Comunication_Equipment_Destroy")
        .on(SL_HANDLER(Comunication_Equipment_Destroy, clicked));
}

}  // namespace game
