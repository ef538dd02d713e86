/*
 * Writes 0 over four counters in the store, whatever an earlier match left there, before this
 * component's later frames.
 */
#include "content/components/MatchStart.h"

#include "_Scripts/StoreKeys.h"
#include "platform/store/store.h"

namespace sl::content {

void MatchStart::firstFrame() {
    Store& store = Store::current();
    for (const char* key :
         {game::keys::Kills, game::keys::HeadShot, game::keys::Present_NPCs, game::keys::Max_NPCs})
        store.setInt(key, 0);
}

}  // namespace sl::content
