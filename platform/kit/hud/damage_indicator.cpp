/*
 * Keeps a list of markers that requests add to or refresh and the frame tick ages and drops. Hits
 * arrive through a static entry that finds the running engine's indicator, and bearings are worked
 * out on demand from the stored sender position.
 */
#include "platform/kit/hud/damage_indicator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/kit/kit_scene.h"

namespace sl {

DamageIndicator* DamageIndicator::current() {
    static Ref<DamageIndicator> cached;
    Engine* engine = Engine::current();
    if (!engine) return nullptr;
    DamageIndicator* c = cached.get();
    // The cached indicator is looked up again once it is gone, inactive or from another engine.
    if (c && c->isActiveAndEnabled() && &c->engine() == engine) return c;
    cached = engine->findComponent<DamageIndicator>();
    return cached.get();
}

void DamageIndicator::showHitFrom(SceneObject& sender) {
    DamageIndicator* indicator = current();
    if (!indicator) return;
    indicator->request(sender);
    // This finds the marker the line above made or refreshed, so one marker remains, in red.
    indicator->request(sender, Color::red());
}

Vec3 DamageIndicator::playerPosition() const {
    SceneObject* player = kitscene::findPlayer(engine());
    return player ? player->transform().position() : Vec3{};
}

void DamageIndicator::request(SceneObject& sender) {
    request(sender, defaultColour);
}

void DamageIndicator::request(SceneObject& sender, Color colour) {
    auto it = std::find_if(indicators_.begin(), indicators_.end(),
                           [&](const Indicator& i) { return i.senderKey == &sender && i.sender; });
    if (it == indicators_.end()) {
        indicators_.push_back({});
        it = indicators_.end() - 1;
    }
    it->sender = &sender;
    it->senderKey = &sender;
    it->from = playerPosition();
    it->toward = sender.transform().position();
    it->colour = colour;
    it->age = 0;
    it->lifetime = lifetime;
}

float DamageIndicator::bearing(const Indicator& indicator, const Transform& viewer) {
    const Vec3 to = indicator.toward - viewer.position();
    // Flattened so height does not matter; a local direction of (1, 0, 0) gives 90 degrees.
    const Vec3 local = viewer.inverseTransformDirection({to.x, 0, to.z});
    if (local.x == 0 && local.z == 0) return 0;
    return std::atan2(local.x, local.z) * kRadToDeg;
}

void DamageIndicator::frameTick() {
    const float dt = engine().clock().deltaTime;
    for (Indicator& i : indicators_)
        i.age += dt;
    std::erase_if(indicators_, [](const Indicator& i) { return i.age >= i.lifetime; });
}

}  // namespace sl
