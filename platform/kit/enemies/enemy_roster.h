#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/service.h"

namespace sl {

class Engine;
class EnemyAI;
class Transform;

// The enemies awake in a scene: engine.service<EnemyRoster>(). It spreads the sight checks
// over frames (a budget per frame), spreads noises to whoever can hear them, and finds
// neighbours for the crowd's spacing without every enemy looking at every other: the members
// are put in a grid of cells once a frame, and a question reads the cells near it only. A
// crowd packed on the ground it covers gets a dense grid of small cells, each row of which is
// one run of entries; a spread-out one gets a table of the cells where somebody stands.
class EnemyRoster : public Service {
public:
    explicit EnemyRoster(Engine& engine);
    static EnemyRoster& of(Engine& engine);

    // Sight checks granted per frame, whatever the number of enemies.
    int sightChecksPerFrame = 24;

    void add(EnemyAI& ai);
    void remove(EnemyAI& ai);
    const std::vector<EnemyAI*>& members() const { return members_; }
    // Whether some enemy is on another team than the rest (only then do they look at each
    // other as targets), as the teams were at the start of the frame.
    bool mixedTeams();

    // A number for a new enemy, higher than the ones before: the order they were made in,
    // the same on every run (addresses are not).
    std::uint64_t takeSerial() { return ++serials_; }
    // Takes one sight check from this frame's budget; false when it is spent.
    bool takeSightCheck();
    // A gunshot or a blast: every enemy within `radius` comes to have a look.
    void noise(Vec3 at, float radius);
    // Calls f(EnemyAI&) or f(EnemyAI&, Vec3 feet) for every enemy whose feet were within
    // `radius` of `at` at the start of the frame (height left out), with those feet.
    template <class F>
    void forNeighbours(Vec3 at, float radius, F&& f);
    // One of the members nearest a spot, where it stood at the start of the frame.
    struct Neighbour {
        float d2;  // squared distance from the spot, on the ground
        Vec3 feet;
        EnemyAI* ai;
    };
    // The K nearest members but `self` whose feet were within `radius` of `at` on the ground at
    // the start of the frame, nearest first, into `out`; returns how many there were.
    template <std::size_t K>
    std::size_t nearest(Vec3 at, float radius, const EnemyAI* self, std::array<Neighbour, K>& out);
    // Calls f(EnemyAI&) for every enemy whose feet were within `reach` of the segment from a to
    // b on the ground at the start of the frame (and perhaps a few more a little further),
    // until f returns false.
    template <class F>
    void forAlong(Vec3 a, Vec3 b, float reach, F&& f);
    // The widest radius of the members at the start of the frame.
    float widestRadius();

    void sceneReplaced() override;

private:
    // The run of entries of one cell.
    struct Slot {
        std::int64_t key;
        std::uint32_t begin, end;
    };

    void refresh();
    // Calls visit(begin, end) for runs of entries that hold every member whose feet are within
    // `radius` of `at` on the ground (and perhaps others), in the order of the entries.
    template <class V>
    void forRunsNear(Vec3 at, float radius, V&& visit);
    static std::int64_t cellKey(int x, int z) {
        return (static_cast<std::int64_t>(x) << 32) ^ static_cast<std::uint32_t>(z);
    }
    std::size_t slotOf(std::int64_t key) const {
        // Fibonacci hashing: neighbouring cells land far apart in the table.
        const auto h = static_cast<std::uint64_t>(key) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(h >> 32) & slotMask_;
    }
    // Held to a billion cells either way before it becomes an int: a body flung to infinity
    // (or NaN) must not make the conversion undefined. Rounded down by hand: std::floor is a
    // library call without SSE4.1, and every question makes four.
    static int cellOf(float metres, float cellSize) {
        const float c = metres / cellSize;
        if (!(c > -1e9f)) return -1000000000;
        if (!(c < 1e9f)) return 1000000000;
        const int towardZero = static_cast<int>(c);
        return static_cast<float>(towardZero) > c ? towardZero - 1 : towardZero;
    }
    int cellOf(float metres) const { return cellOf(metres, cell_); }
    void placeInTable(std::size_t n);
    void placeInRows(std::size_t n);
    // Whether a box of cells holds more cells than there are members: then every member is
    // looked at instead, once.
    bool wide(int x0, int x1, int z0, int z1) const {
        return (static_cast<std::int64_t>(x1) - x0 + 1) * (static_cast<std::int64_t>(z1) - z0 + 1) >
               static_cast<std::int64_t>(entryAI_.size());
    }
    // The run of entries of a cell, [begin, end); empty when nobody stands there.
    std::pair<std::uint32_t, std::uint32_t> cell(int x, int z) const {
        if (dense_) {
            x -= rowsX0_;
            z -= rowsZ0_;
            if (x < 0 || z < 0 || x >= rowsW_ || z >= rowsD_) return {0, 0};
            const std::size_t c = static_cast<std::size_t>(x) * rowsD_ + z;
            return {rowStart_[c], rowStart_[c + 1]};
        }
        const std::int64_t key = cellKey(x, z);
        for (std::size_t s = slotOf(key);; s = (s + 1) & slotMask_) {
            const Slot& slot = slots_[s];
            if (slot.key == key) return {slot.begin, slot.end};
            if (slot.key == kNoCell) return {0, 0};
        }
    }

    Engine& engine_;
    std::vector<EnemyAI*> members_;
    std::vector<const Transform*> roots_;  // each member's own, where its feet are
    std::int64_t gridFrame_ = -1;
    std::int64_t budgetFrame_ = -1;
    int sightLeft_ = 0;
    // Members in runs by grid cell, and an open-addressed table from a cell to its run, both
    // rebuilt once a frame. The entries are split by what a question reads: the ground
    // position of each, read for every entry of a cell, apart from the rest, read for the few
    // within reach.
    struct Ground {
        float x, z;
    };
    std::vector<Ground> entryGround_;
    std::vector<Vec3> entryFeet_;
    std::vector<EnemyAI*> entryAI_;
    float cell_ = kCell;  // metres, the side of a cell of this frame's grid
    bool dense_ = false;
    // The table: open addressing from a cell to its run.
    std::vector<Slot> slots_;
    std::size_t slotMask_ = 0;
    // The rows: cells by x, then z, from the corner (rowsX0_, rowsZ0_); a cell's run ends where
    // the next one's starts.
    std::vector<std::uint32_t> rowStart_;
    int rowsX0_ = 0, rowsZ0_ = 0, rowsW_ = 0, rowsD_ = 0;
    std::vector<Vec3> feet_;               // scratch of the rebuild
    std::vector<std::size_t> memberSlot_;  // scratch of the rebuild: a member's slot or cell
    bool mixed_ = false;
    float widest_ = 0;
    std::uint64_t serials_ = 0;
    static constexpr float kCell = 2.0f;       // of the table
    static constexpr float kDenseCell = 1.0f;  // of the rows
    // The rows are used while they hold no more cells than this for each member, past a few.
    static constexpr std::int64_t kCellsPerMember = 4;
    static constexpr std::int64_t kFewCells = 1024;
    static constexpr std::int64_t kNoCell = INT64_MIN;
    static constexpr std::uint32_t kUnplaced = UINT32_MAX;
};

template <class V>
void EnemyRoster::forRunsNear(Vec3 at, float radius, V&& visit) {
    const int x0 = cellOf(at.x - radius), x1 = cellOf(at.x + radius);
    const int z0 = cellOf(at.z - radius), z1 = cellOf(at.z + radius);
    if (dense_) {
        // A row's cells from z0 to z1 are one run.
        const int zLow = std::max(z0 - rowsZ0_, 0), zHigh = std::min(z1 - rowsZ0_, rowsD_ - 1);
        const int xLow = std::max(x0 - rowsX0_, 0), xHigh = std::min(x1 - rowsX0_, rowsW_ - 1);
        if (zLow > zHigh) return;
        for (int x = xLow; x <= xHigh; ++x) {
            const std::size_t row = static_cast<std::size_t>(x) * rowsD_;
            visit(rowStart_[row + zLow], rowStart_[row + zHigh + 1]);
        }
        return;
    }
    // A radius wider than the ground the members stand on reads every cell only once.
    if (wide(x0, x1, z0, z1)) {
        visit(0, static_cast<std::uint32_t>(entryAI_.size()));
        return;
    }
    for (int x = x0; x <= x1; ++x) {
        for (int z = z0; z <= z1; ++z) {
            auto [begin, end] = cell(x, z);
            visit(begin, end);
        }
    }
}

template <class F>
void EnemyRoster::forNeighbours(Vec3 at, float radius, F&& f) {
    refresh();
    if (!(radius >= 0)) return;
    const float r2 = radius * radius;
    forRunsNear(at, radius, [&](std::uint32_t i, std::uint32_t end) {
        for (; i != end; ++i) {
            const float dx = entryGround_[i].x - at.x, dz = entryGround_[i].z - at.z;
            if (dx * dx + dz * dz > r2) continue;
            if constexpr (std::is_invocable_v<F&, EnemyAI&, Vec3>) {
                f(*entryAI_[i], entryFeet_[i]);
            } else {
                f(*entryAI_[i]);
            }
        }
    });
}

template <std::size_t K>
std::size_t EnemyRoster::nearest(Vec3 at, float radius, const EnemyAI* self,
                                 std::array<Neighbour, K>& out) {
    refresh();
    if (!(radius >= 0)) return 0;
    const float r2 = radius * radius;
    // An entry is one number: the bits of its squared distance above its place. The bits of
    // floats of one sign order as the floats do, so the least numbers are the nearest entries,
    // of two as near the earlier. Whether an entry of a crowd is near is a coin toss, so there
    // is no branch on it: each entry is written to the end of the ones found, which grows only
    // when it is near, and the found go into the least K by a merge of masks.
    constexpr std::uint64_t kNone = UINT64_MAX;
    std::uint64_t least[K];
    std::fill(least, least + K, kNone);
    std::size_t kept = 0;
    auto merge = [&](std::uint64_t key) {
        // Past the kept places there is nothing to trade with but the first free one.
        const std::size_t places = std::min(kept + 1, K);
        for (std::size_t j = 0; j < places; ++j) {
            // Where the key is less, the two trade places.
            const std::uint64_t less = 0 - static_cast<std::uint64_t>(key < least[j]);
            const std::uint64_t trade = (least[j] ^ key) & less;
            least[j] ^= trade;
            key ^= trade;
        }
        kept = places;
    };
    constexpr std::size_t kFound = 32;
    std::uint64_t found[kFound];
    std::size_t count = 0;
    auto mergeFound = [&] {
        for (std::size_t f = 0; f < count; ++f)
            merge(found[f]);
        count = 0;
    };
    forRunsNear(at, radius, [&](std::uint32_t i, std::uint32_t end) {
        for (; i != end; ++i) {
            const float dx = entryGround_[i].x - at.x, dz = entryGround_[i].z - at.z;
            const float d2 = dx * dx + dz * dz;
            found[count] = (static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(d2)) << 32) | i;
            count += (d2 <= r2) & (entryAI_[i] != self);
            if (count == kFound) mergeFound();
        }
    });
    mergeFound();
    std::size_t n = 0;
    for (; n < K && least[n] != kNone; ++n) {
        const auto e = static_cast<std::uint32_t>(least[n]);
        out[n] = {std::bit_cast<float>(static_cast<std::uint32_t>(least[n] >> 32)), entryFeet_[e],
                  entryAI_[e]};
    }
    return n;
}

template <class F>
void EnemyRoster::forAlong(Vec3 a, Vec3 b, float reach, F&& f) {
    refresh();
    if (!(reach >= 0)) return;
    const float dx = b.x - a.x, dz = b.z - a.z;
    const float length2 = dx * dx + dz * dz;
    // Squared ground distance from p to the segment.
    auto apart = [&](float px, float pz) {
        float t = length2 > 0 ? ((px - a.x) * dx + (pz - a.z) * dz) / length2 : 0.0f;
        t = std::clamp(t, 0.0f, 1.0f);
        const float ex = a.x + dx * t - px, ez = a.z + dz * t - pz;
        return ex * ex + ez * ez;
    };
    // A cell counts when its centre is within reach of the segment, half its diagonal added.
    const float cellReach = reach + cell_ * 0.7072f;
    const int x0 = cellOf(std::min(a.x, b.x) - reach), x1 = cellOf(std::max(a.x, b.x) + reach);
    const int z0 = cellOf(std::min(a.z, b.z) - reach), z1 = cellOf(std::max(a.z, b.z) + reach);
    auto visit = [&](std::uint32_t i, std::uint32_t end) {
        for (; i != end; ++i) {
            if (apart(entryGround_[i].x, entryGround_[i].z) <= reach * reach && !f(*entryAI_[i]))
                return false;
        }
        return true;
    };
    if (!dense_ && wide(x0, x1, z0, z1)) {
        visit(0, static_cast<std::uint32_t>(entryAI_.size()));
        return;
    }
    // Rows: only the cells of the grid.
    const int xLow = dense_ ? std::max(x0, rowsX0_) : x0;
    const int xHigh = dense_ ? std::min(x1, rowsX0_ + rowsW_ - 1) : x1;
    const int zLow = dense_ ? std::max(z0, rowsZ0_) : z0;
    const int zHigh = dense_ ? std::min(z1, rowsZ0_ + rowsD_ - 1) : z1;
    for (int x = xLow; x <= xHigh; ++x) {
        for (int z = zLow; z <= zHigh; ++z) {
            const float cx = (static_cast<float>(x) + 0.5f) * cell_;
            const float cz = (static_cast<float>(z) + 0.5f) * cell_;
            if (apart(cx, cz) > cellReach * cellReach) continue;
            auto [begin, end] = cell(x, z);
            if (!visit(begin, end)) return;
        }
    }
}

}  // namespace sl
