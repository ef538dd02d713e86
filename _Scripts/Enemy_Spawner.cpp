/*
 * Claims the shared instance on creation and loads the templates on the first frame. Until then
 * `NPC_s` is empty and `count` is 0.
 */
#include "_Scripts/Enemy_Spawner.h"

#include "platform/core/log.h"

namespace game {

sl::Ref<Enemy_Spawner> Enemy_Spawner::instance;

void Enemy_Spawner::created() {
    sl::claimInstance(instance, this);
}

void Enemy_Spawner::firstFrame() {
    NPC_s = engine().templates().loadAll(kTemplateFolder);
    count = static_cast<int>(NPC_s.size());
    if (count == 0) sl::Log::error("Enemy_Spawner: no templates under WarZone_NPC");
}

}  // namespace game
