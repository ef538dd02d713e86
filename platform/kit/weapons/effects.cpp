/*
 * Keeps the live effects in one vector, oldest first, ages them once per frame and drops those
 * that have outlived their lifetime.
 */
#include "platform/kit/weapons/effects.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace sl {

Effects::Effects(Engine& engine) : engine_(engine) {}

void Effects::add(const Effect& effect) {
    // New effects go to the back, so the front is the oldest. The tally below is not reduced when
    // an effect is dropped or cleared.
    if (effects_.size() >= kMaxEffects) effects_.erase(effects_.begin());
    effects_.push_back(effect);
    ++addedByKind_[static_cast<int>(effect.kind)];
}

std::size_t Effects::count(Kind kind) const {
    return static_cast<std::size_t>(std::count_if(effects_.begin(), effects_.end(),
                                                  [&](const Effect& e) { return e.kind == kind; }));
}

std::size_t Effects::added(Kind kind) const {
    return addedByKind_[static_cast<int>(kind)];
}

void Effects::clear() {
    effects_.clear();
}

void Effects::lateFrame() {
    const float dt = engine_.clock().deltaTime;
    if (dt <= 0) return;
    for (Effect& e : effects_)
        e.age += dt;
    std::erase_if(effects_, [](const Effect& e) { return e.age >= e.lifetime; });
}

}  // namespace sl
