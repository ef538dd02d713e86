/*
 * Turns the stored mode flags into one operation number on the first frame and shows the matching
 * part. A result of 0 returns before any object is touched.
 */
#include "content/components/OperationChoice.h"

#include <string>

#include "_Scripts/StoreKeys.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/store/store.h"

namespace sl::content {
namespace {

void show(const Ref<SceneObject>& object, bool shown) {
    if (object) object->setActive(shown);
}

}  // namespace

int OperationChoice::chosen() {
    Store& store = Store::current();
    namespace k = game::keys;
    if (store.getInt(k::Level_Mode) == 1 || store.getInt(k::Survival_Mode) == 1) return 0;
    if (store.getInt(k::Operations_Mode) != 1) return 0;
    const int operation = store.getInt(k::Operation);
    // A stored 0 or 4 lies outside 1 to 3 and falls back to the numbered levels.
    if (operation < Levels || operation > Waves) {
        Log::warning("OperationChoice: no operation " + std::to_string(operation) +
                     ", playing the numbered levels");
        return Levels;
    }
    return operation;
}

void OperationChoice::firstFrame() {
    const int operation = chosen();
    if (operation == 0) return;
    show(levels, operation == Levels);
    show(warZone, operation == WarZone);
    show(waves, operation == Waves);
    // The root comes last: were it hidden and shown first, parts not chosen could be enabled with
    // it.
    show(operations, true);
}

}  // namespace sl::content
