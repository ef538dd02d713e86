/*
 * Writes the chosen mode to the store, where OperationChoice reads it in the gameplay scene.
 * Choosing operations clears the two rival flags, and the frame tick drops the operations flag
 * again once either rival is set. Deploying checks the unlock first, so a locked card leaves the
 * store as it was.
 */
#include "content/components/OperationsMenu.h"

#include "_Scripts/Loading_Script.h"
#include "_Scripts/StoreKeys.h"
#include "content/components/OperationChoice.h"
#include "platform/core/object.h"
#include "platform/media/haptics.h"
#include "platform/store/store.h"

namespace sl::content {

namespace k = game::keys;

void OperationsMenu::Choose() {
    Haptics::selection();
    Store& store = Store::current();
    store.setInt(k::Operations_Mode, 1);
    store.setInt(k::Level_Mode, 0);
    store.setInt(k::Survival_Mode, 0);
}

void OperationsMenu::frameTick() {
    // STORY and SURVIVAL store their own flags only: the operations flag follows them here,
    // so one mode at a time shows as chosen.
    Store& store = Store::current();
    if (store.getInt(k::Level_Mode) == 1 || store.getInt(k::Survival_Mode) == 1)
        store.setInt(k::Operations_Mode, 0);
}

bool OperationsMenu::unlocked(int operation, const std::string& jungleKey,
                              const std::string& mountainKey) {
    Store& store = Store::current();
    if (operation == OperationChoice::WarZone) return store.getInt(jungleKey) == 1;
    if (operation == OperationChoice::Waves) return store.getInt(mountainKey) == 1;
    // The levels need no unlock flag, and a number that is no operation, such as 4, counts as
    // locked.
    return operation == OperationChoice::Levels;
}

void OperationsMenu::Deploy(int operation) {
    if (!unlocked(operation, jungleKey, mountainKey)) {
        Haptics::failure();
        return;
    }
    Haptics::selection();
    Store& store = Store::current();
    store.setInt(k::Operations_Mode, 1);
    store.setInt(k::Operation, operation);
    // Written as 0 for the other operations too, so a 1 from an earlier deployment does not
    // linger.
    store.setInt(k::WarZone, operation == OperationChoice::WarZone ? 1 : 0);
    store.setString(k::MODE, operation == OperationChoice::Levels ? "Slum Street" : "NULL");
    if (deploying) deploying->setActive(true);
    // The load comes after every store write, because the next scene picks its content from those
    // values.
    if (loader) loader->LoadScene();
}

}  // namespace sl::content
