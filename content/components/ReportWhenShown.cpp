/*
 * Turns the showing of an object into one call on the analytics manager.
 */
#include "content/components/ReportWhenShown.h"

#include "_Scripts/FireBase_Manager.h"

namespace sl::content {

void ReportWhenShown::enabled() {
    game::FireBase_Manager* manager = game::FireBase_Manager::instance.get();
    if (!manager) return;  // a scene loaded on its own reports nothing
    // The event is read at the moment of showing, so it must be set before then; left alone it
    // reports a start.
    switch (event) {
        case Event::LevelStarted:
            manager->Level_Started();
            break;
        case Event::LevelFailed:
            manager->Level_Failed();
            break;
        case Event::LevelCompleted:
            manager->Level_Completed();
            break;
    }
}

}  // namespace sl::content
