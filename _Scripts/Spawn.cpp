/*
 * Answers the player's entry into the volume: it adds one to the spawner's entered count, calls
 * spawnAt for each filled position, then activates the further triggers. spawnAt draws a random
 * template and raises both NPC counters together, once per template instantiated.
 */
#include "_Scripts/Spawn.h"

#include "_Scripts/Enemy_Spawner.h"
#include "_Scripts/StoreKeys.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/store/store.h"

namespace game {

void Spawn::triggerEnter(sl::SceneObject& other) {
    if (!other.compareTag("Player")) return;
    if (Enemy_Spawner* spawner = Enemy_Spawner::instance.get()) ++spawner->entered;
    for (const auto& position : Positions) {
        if (position) {
            spawnAt(*position);
        } else {
            sl::Log::error("Spawn: an empty position on " + object().name());
        }
    }
    for (const auto& next : Triggers) {
        if (next) next->setActive(true);
    }
}

void Spawn::spawnAt(const sl::SceneObject& position) {
    Enemy_Spawner* spawner = Enemy_Spawner::instance.get();
    const int count = spawner ? spawner->count : 0;
    // Without a spawner count is 0, so the first test ends the check before spawner is
    // dereferenced.
    if (count <= 0 || count > static_cast<int>(spawner->NPC_s.size())) {
        sl::Log::error("Spawn: no war-zone templates to spawn from");
        return;
    }
    const sl::TemplateRef& tmpl =
        spawner->NPC_s[static_cast<std::size_t>(sl::Random::global().range(count))];
    // An empty slot spawns nothing and leaves the counters alone.
    if (!tmpl) return;
    engine().instantiate(tmpl, position.transform().position(), sl::Quat::identity());
    sl::Store& store = sl::Store::current();
    store.addInt(keys::Present_NPCs, 1);
    store.addInt(keys::Max_NPCs, 1);
}

}  // namespace game
