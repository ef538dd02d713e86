#include "platform/kit/enemies/enemy_roster.h"

#include "platform/core/engine.h"
#include "platform/kit/enemies/enemy_ai.h"

namespace sl {

EnemyRoster::EnemyRoster(Engine& engine) : engine_(engine) {}

EnemyRoster& EnemyRoster::of(Engine& engine) {
    return engine.service<EnemyRoster>();
}

void EnemyRoster::add(EnemyAI& ai) {
    if (std::find(members_.begin(), members_.end(), &ai) == members_.end()) {
        members_.push_back(&ai);
        roots_.push_back(&ai.transform());
    }
    gridFrame_ = -1;
}

void EnemyRoster::remove(EnemyAI& ai) {
    const auto at = std::find(members_.begin(), members_.end(), &ai);
    if (at != members_.end()) {
        roots_.erase(roots_.begin() + (at - members_.begin()));
        members_.erase(at);
    }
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
    feet_.resize(n);
    memberSlot_.resize(n);
    float lowX = 0, highX = 0, lowZ = 0, highZ = 0;
    bool numbers = true;  // no NaN among the feet
    for (std::size_t i = 0; i < n; ++i) {
        EnemyAI* ai = members_[i];
        const Vec3 f = roots_[i]->position();  // ai->feet(), without a look into the AI
        feet_[i] = f;
        numbers = numbers && f.x == f.x && f.z == f.z;
        lowX = i == 0 ? f.x : std::min(lowX, f.x);
        highX = i == 0 ? f.x : std::max(highX, f.x);
        lowZ = i == 0 ? f.z : std::min(lowZ, f.z);
        highZ = i == 0 ? f.z : std::max(highZ, f.z);
        mixed_ = mixed_ || ai->team != members_.front()->team;
        widest_ = std::max(widest_, ai->radius);
    }
    // Rows when the crowd covers its ground thickly enough; feet flung far off or NaN take the
    // table.
    rowsX0_ = cellOf(lowX, kDenseCell);
    rowsZ0_ = cellOf(lowZ, kDenseCell);
    const std::int64_t w = static_cast<std::int64_t>(cellOf(highX, kDenseCell)) - rowsX0_ + 1;
    const std::int64_t d = static_cast<std::int64_t>(cellOf(highZ, kDenseCell)) - rowsZ0_ + 1;
    dense_ =
        n > 0 && numbers && w * d <= static_cast<std::int64_t>(n) * kCellsPerMember + kFewCells;
    entryGround_.resize(n);
    entryFeet_.resize(n);
    entryAI_.resize(n);
    if (dense_) {
        rowsW_ = static_cast<int>(w);
        rowsD_ = static_cast<int>(d);
        placeInRows(n);
    } else {
        placeInTable(n);
    }
}

void EnemyRoster::placeInRows(std::size_t n) {
    cell_ = kDenseCell;
    // Count the members of each cell, turn the counts into starts, then fill each cell's run in
    // the roster's order: the same answers on every run.
    rowStart_.assign(static_cast<std::size_t>(rowsW_) * rowsD_ + 1, 0);
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<std::size_t>(cellOf(feet_[i].x) - rowsX0_);
        const auto z = static_cast<std::size_t>(cellOf(feet_[i].z) - rowsZ0_);
        memberSlot_[i] = x * rowsD_ + z;
        ++rowStart_[memberSlot_[i] + 1];
    }
    for (std::size_t c = 1; c < rowStart_.size(); ++c)
        rowStart_[c] += rowStart_[c - 1];
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t e = rowStart_[memberSlot_[i]]++;
        entryGround_[e] = {feet_[i].x, feet_[i].z};
        entryFeet_[e] = feet_[i];
        entryAI_[e] = members_[i];
    }
    // Each start has moved on to the next cell's: move them back.
    for (std::size_t c = rowStart_.size() - 1; c > 0; --c)
        rowStart_[c] = rowStart_[c - 1];
    rowStart_[0] = 0;
}

void EnemyRoster::placeInTable(std::size_t n) {
    cell_ = kCell;
    std::size_t size = 16;
    while (size < n * 2)
        size *= 2;
    slots_.assign(size, Slot{kNoCell, kUnplaced, 0});
    slotMask_ = size - 1;
    // Count the members of each cell...
    for (std::size_t i = 0; i < n; ++i) {
        const std::int64_t key = cellKey(cellOf(feet_[i].x), cellOf(feet_[i].z));
        std::size_t s = slotOf(key);
        while (slots_[s].key != kNoCell && slots_[s].key != key)
            s = (s + 1) & slotMask_;
        slots_[s].key = key;
        ++slots_[s].end;
        memberSlot_[i] = s;
    }
    // ...then give each cell its run of entries, in the order the cells are first met, and fill
    // it in the roster's order: the same answers on every run.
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
