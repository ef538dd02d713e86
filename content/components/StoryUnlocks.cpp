#include "content/components/StoryUnlocks.h"

#include "_Scripts/GameManager.h"
#include "_Scripts/StoreKeys.h"
#include "platform/store/store.h"

namespace sl::content {

void StoryUnlocks::frameTick() {
    game::GameManager* manager = game::GameManager::instance.get();
    if (!manager || !manager->LevelComplete || !manager->LevelComplete->activeSelf()) return;
    Store& store = Store::current();
    // The director has already moved "Level_Number" on to the next mission.
    const int won = store.getInt(game::keys::Level_Number) - 1;
    if (won >= kJungleMission) store.setInt(game::keys::Jungle_Unlocked, 1);
    if (won >= kMountainMission) store.setInt(game::keys::Mountain_Unlocked, 1);
}

}  // namespace sl::content
