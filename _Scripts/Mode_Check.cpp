#include "_Scripts/Mode_Check.h"

#include "_Scripts/StoreKeys.h"
#include "platform/store/store.h"

namespace game {
namespace {

void show(const sl::Ref<sl::SceneObject>& object, bool shown) {
    if (object) object->setActive(shown);
}

}  // namespace

void Mode_Check::firstFrame() {
    sl::Store& store = sl::Store::current();
    // Each flag is cleared as it takes effect; when both are set the level content wins.
    if (store.getInt(keys::WarZone) == 1) {
        store.setInt(keys::WarZone, 0);
        show(WarZone_Data, true);
        show(Level_Data, false);
    }
    if (store.getString(keys::MODE) == "Slum Street") {
        store.setString(keys::MODE, "NULL");
        show(WarZone_Data, false);
        show(Level_Data, true);
    }
}

}  // namespace game
