#include "platform/kit/enemies/enemy_roster.h"

#include "platform/core/engine.h"
#include "platform/kit/enemies/enemy_ai.h"

namespace sl {

EnemyRoster::EnemyRoster(Engine& engine) : engine_(engine) {}

EnemyRoster& EnemyRoster::of(Engine& engine) {
    return engine.service<EnemyRoster>();
}

void EnemyRoster::add(EnemyAI& ai) {
    if (std::find(members_.begin(), members_.end(), &ai) == members_.end()) members_.push_back(&ai);
    gridFrame_ = -1;
}

void EnemyRoster::remove(EnemyAI& ai) {
    std::erase(members_, &ai);
    gridFrame_ = -1;
}

bool EnemyRoster::mixedTeams() {
    refresh();
    return mixed_;
}

float EnemyRoster::widestRadius() {
    refresh();
    return widest_;
}

bool EnemyRoster::takeSightCheck() {
    const std::int64_t frame = engine_.clock().frameCount;
    if (frame != budgetFrame_) {
        budgetFrame_ = frame;
        sightLeft_ = sightChecksPerFrame;
    }
    if (sightLeft_ <= 0) return false;
    --sightLeft_;
    return true;
}

void EnemyRoster::noise(Vec3 at, float radius) {
    const float r2 = radius * radius;
    auto heard = members_;  // an alerted enemy may change the roster
    for (EnemyAI* ai : heard) {
        if ((ai->feet() - at).sqrLength() <= r2) ai->alert(at);
    }
}

void EnemyRoster::refresh() {
    const std::int64_t frame = engine_.clock().frameCount;
    if (frame == gridFrame_) return;
    gridFrame_ = frame;
    mixed_ = false;
    widest_ = 0;
    const std::size_t n = members_.size();
    std::size_t size = 16;
    while (size < n * 2)
        size *= 2;
    slots_.assign(size, Slot{kNoCell, kUnplaced, 0});
    slotMask_ = size - 1;
    feet_.resize(n);
    memberSlot_.resize(n);
    // Count the members of each cell...
    for (std::size_t i = 0; i < n; ++i) {
        EnemyAI* ai = members_[i];
        const Vec3 f = ai->feet();
        const std::int64_t key = cellKey(cellOf(f.x), cellOf(f.z));
        std::size_t s = slotOf(key);
        while (slots_[s].key != kNoCell && slots_[s].key != key)
            s = (s + 1) & slotMask_;
        slots_[s].key = key;
        ++slots_[s].end;
        feet_[i] = f;
        memberSlot_[i] = s;
        mixed_ = mixed_ || ai->team != members_.front()->team;
        widest_ = std::max(widest_, ai->radius);
    }
    // ...then give each cell its run of entries, in the order the cells are first met, and fill
    // it in the roster's order: the same answers on every run.
    entryGround_.resize(n);
    entryFeet_.resize(n);
    entryAI_.resize(n);
    std::uint32_t next = 0;
    for (std::size_t i = 0; i < n; ++i) {
        Slot& slot = slots_[memberSlot_[i]];
        if (slot.begin == kUnplaced) {
            slot.begin = next;
            next += slot.end;
            slot.end = slot.begin;
        }
        const std::uint32_t e = slot.end++;
        entryGround_[e] = {feet_[i].x, feet_[i].z};
        entryFeet_[e] = feet_[i];
        entryAI_[e] = members_[i];
    }
}

void EnemyRoster::sceneReplaced() {
    // The old scene's enemies left one by one as they were disabled; the new scene's are in.
    gridFrame_ = -1;
}

}  // namespace sl
