/*
 * Gathers the handlers that four folders of components add into one table, built on the first call
 * to handlers() and returned by reference from then on.
 */
#include "content/handlers.h"

#include "_Level_Scripts/Handlers.h"
#include "_Scripts/Handlers.h"
#include "enemy/Handlers.h"
#include "wavespawner/Handlers.h"

namespace sl::content {

const HandlerTable& handlers() {
    static const HandlerTable table = [] {
        HandlerTable t;
        game::addScriptHandlers(t);
        game::addLevelScriptHandlers(t);
        game::addEnemyHandlers(t);
        game::addWaveHandlers(t);
        return t;
    }();
    return table;
}

}  // namespace sl::content
