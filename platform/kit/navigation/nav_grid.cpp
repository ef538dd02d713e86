/*
 * Turns the level's colliders into a flat grid of square cells and answers path and clearance
 * questions on it. A bake marks blocked cells and footprints, then derives the free room round
 * each cell; the queries read those arrays. findPath snaps both ends to walkable cells, then tries
 * a straight line, the path cache, a cost field shared by a crowd with one goal, and last an A*
 * search, whose cells are smoothed into points. Cached paths, fields and search arrays use cell
 * numbers, so each bake drops them. findPath writes shared scratch state, so its calls on one grid
 * must not overlap.
 */
#include "platform/kit/navigation/nav_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/physics.h"

namespace sl {
namespace {

constexpr float kSqrt2 = 1.41421356f;
// Used as metres where bounds meet cell borders, and as a ratio where bakeLevel compares areas.
constexpr float kEps = 1e-3f;
constexpr float kSnapReach = 3.0f;   // metres searched for a walkable cell near a blocked goal
constexpr float kRoughRise = 0.02f;  // higher above the floor than this, a collider is in the way
// The first four directions are straight and the last four diagonal. The searches rely on this
// order when they charge kSqrt2 for k >= 4.
constexpr int kDx[8] = {1, -1, 0, 0, 1, 1, -1, -1};
constexpr int kDz[8] = {0, 0, 1, -1, 1, -1, 1, -1};

// True for a box standing upright or upside down and turned by a multiple of 90 degrees, give or
// take about 2.5. Its world bounds then match its shape, so markObstacles can skip the sampling.
bool axisAligned(Quat q) {
    const Vec3 right = q * Vec3::right();
    const Vec3 up = q * Vec3::up();
    const bool upright = std::abs(up.y) > 0.999f;
    return upright && (std::abs(right.x) > 0.999f || std::abs(right.z) > 0.999f);
}

// Whether any of the sample points, padded by `pad` metres, lies in the box.
bool boxCovers(const BoxCollider& box, Vec3 centre, const float* heights, int count, float pad) {
    const Transform& t = box.transform();
    const Vec3 s = t.lossyScale();
    const Vec3 half = box.size * 0.5f;
    for (int i = 0; i < count; ++i) {
        const Vec3 local = t.inverseTransformPoint({centre.x, heights[i], centre.z}) - box.center;
        // The test runs in the box's local space, so the padding in metres is divided by the
        // scale: 0.35 m at scale 2 becomes 0.175. A zero scale gets no padding instead of a
        // division by zero.
        const float px = s.x != 0 ? pad / std::abs(s.x) : 0.0f;
        const float py = s.y != 0 ? pad / std::abs(s.y) : 0.0f;
        const float pz = s.z != 0 ? pad / std::abs(s.z) : 0.0f;
        if (std::abs(local.x) <= half.x + px && std::abs(local.y) <= half.y + py &&
            std::abs(local.z) <= half.z + pz)
            return true;
    }
    return false;
}

}  // namespace

NavGrid::NavGrid(Engine& engine) : engine_(engine) {}

void NavGrid::clear() {
    // Cached paths, fields and demand entries name cells by number, which means nothing once the
    // grid's size or origin changes, so they go together with the arrays.
    width_ = depth_ = 0;
    blocked_.clear();
    footprint_.clear();
    footprinted_.clear();
    footprintRoom_.clear();
    clearance_.clear();
    stamp_.clear();
    cost_.clear();
    cameFrom_.clear();
    closed_.clear();
    cache_.clear();
    fields_.clear();
    demand_.clear();
    stats_ = {};
}

void NavGrid::bakeLevel(const Settings& settings) {
    Settings s = settings;
    bool any = false;
    Vec3 lo{}, hi{};
    // First pass: the union of the obstacles' bounds becomes the area of the grid. The filter must
    // match the one in the second pass, or the floor could come from a collider outside that area.
    for (Collider* c : engine_.findComponents<Collider>()) {
        if (c->isTrigger || !(s.obstacleLayers & layerBit(c->object().layer()))) continue;
        Vec3 a, b;
        c->worldBounds(a, b);
        if (!any) {
            lo = a;
            hi = b;
            any = true;
        }
        lo = {std::min(lo.x, a.x), std::min(lo.y, a.y), std::min(lo.z, a.z)};
        hi = {std::max(hi.x, b.x), std::max(hi.y, b.y), std::max(hi.z, b.z)};
    }
    if (!any) {
        Log::warning("NavGrid: no colliders on the obstacle layers to bake");
        // An earlier bake is dropped too, so no queries are answered from a level that is gone.
        clear();
        return;
    }
    // The floor is the ground everything stands on: the widest collider's top, the lowest of
    // equally wide ones. Not the top of whatever reaches lowest: a wide round pillar's
    // collider reaches below the ground it stands on.
    s.min = {lo.x, lo.y, lo.z};
    s.max = {hi.x, hi.y, hi.z};
    float floorTop = hi.y;
    float widest = -1.0f;
    for (Collider* c : engine_.findComponents<Collider>()) {
        if (c->isTrigger || !(s.obstacleLayers & layerBit(c->object().layer()))) continue;
        Vec3 a, b;
        c->worldBounds(a, b);
        const float area = (b.x - a.x) * (b.z - a.z);
        // The kEps margins treat nearly equal areas as equal. With a 40 by 40 ground whose top is
        // at 0 and a ceiling of the same size whose top is at 4, both have area 1600 and the lower
        // top, 0, wins in either order.
        if (area > widest * (1.0f + kEps) || (area >= widest * (1.0f - kEps) && b.y < floorTop)) {
            widest = std::max(widest, area);
            floorTop = b.y;
        }
    }
    // markObstacles measures its heights from min.y, so this must be the floor's top and not the
    // lowest point of the bounds.
    s.min.y = floorTop;
    bake(s);
}

namespace {

// The cell along one axis for an offset in cells, held to 0..cells-1 before it becomes an int:
// a body flung to infinity (or NaN) must not make the conversion undefined.
int clampedCell(float offsetInCells, int cells) {
    const float cell = std::floor(offsetInCells);
    // The negated comparison also catches NaN. With 20 cells, -3.2 gives 0, 7.9 gives 7, 25 gives
    // 19 and NaN gives 0.
    if (!(cell >= 0.0f)) return 0;
    if (cell >= static_cast<float>(cells - 1)) return cells - 1;
    return static_cast<int>(cell);
}

}  // namespace

void NavGrid::bake(const Settings& settings) {
    clear();
    settings_ = settings;
    // The lower limit guards the divisions by the cell size and keeps a tiny setting from
    // producing a huge grid. The clamped value is stored back because the later steps read it from
    // settings_.
    const float cs = std::max(settings_.cellSize, 0.05f);
    settings_.cellSize = cs;
    // Rounded up so the far border is covered: 10.2 m in cells of 0.5 m gives 21 cells. Flat or
    // inverted bounds still give one.
    width_ = std::max(1, static_cast<int>(std::ceil((settings_.max.x - settings_.min.x) / cs)));
    depth_ = std::max(1, static_cast<int>(std::ceil((settings_.max.z - settings_.min.z) / cs)));
    const std::size_t n = static_cast<std::size_t>(width_) * static_cast<std::size_t>(depth_);
    blocked_.assign(n, 0);
    footprint_.assign(n, Footprint{});
    clearance_.assign(n, 0);
    stamp_.assign(n, 0);
    cost_.assign(n, 0);
    cameFrom_.assign(n, -1);
    closed_.assign(n, 0);
    // The stamps in stamp_ are 0 as well. The first search raises the counter to 1, so no cell
    // looks as if it had been visited.
    searchStamp_ = 0;
    // This fills blocked_ and footprint_, which the two distance passes below depend on, so it has
    // to come first.
    markObstacles();
    footprinted_.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        footprinted_[i] = footprint_[i].empty() ? 0 : 1;
    computeFootprintRoom();
    computeClearance();
}

void NavGrid::computeFootprintRoom() {
    // Two-pass chamfer of the Chebyshev distance (in cells) to the nearest cell with a
    // footprint; k cells off, whatever is in that cell is at least k - 1 cells away.
    const int big = width_ + depth_;
    // Cells with a footprint start at 0 and the rest at a value above any real distance in the
    // grid.
    std::vector<int> k(footprinted_.size());
    for (std::size_t i = 0; i < k.size(); ++i)
        k[i] = footprinted_[i] ? 0 : big;
    auto at = [&](int x, int z) -> int& { return k[static_cast<std::size_t>(z * width_ + x)]; };
    auto near = [&](int x, int z, int& d) {
        if (x >= 0 && z >= 0 && x < width_ && z < depth_) d = std::min(d, at(x, z) + 1);
    };
    // The first sweep carries distances from neighbours to the left and in the row before; the
    // second runs backwards and carries them from the other side. Each reads only neighbours its
    // own sweep has already settled, so the loop directions matter.
    for (int z = 0; z < depth_; ++z) {
        for (int x = 0; x < width_; ++x) {
            int& d = at(x, z);
            near(x - 1, z, d);
            near(x - 1, z - 1, d);
            near(x, z - 1, d);
            near(x + 1, z - 1, d);
        }
    }
    for (int z = depth_ - 1; z >= 0; --z) {
        for (int x = width_ - 1; x >= 0; --x) {
            int& d = at(x, z);
            near(x + 1, z, d);
            near(x + 1, z + 1, d);
            near(x, z + 1, d);
            near(x - 1, z + 1, d);
        }
    }
    footprintRoom_.resize(k.size());
    // With 0.5 m cells, k = 4 gives 1.5 m. A cell with a footprint gets a negative room, so
    // bodyClear can never take its shortcut from there.
    for (std::size_t i = 0; i < k.size(); ++i)
        footprintRoom_[i] = static_cast<float>(k[i] - 1) * settings_.cellSize;
}

void NavGrid::markObstacles() {
    const float cs = settings_.cellSize;
    // For a floor at 0, a step of 0.3 and an agent of 1.8, the blocking samples lie at 0.35, 1.05
    // and 1.75: just above what can be stepped on, mid-body, and just under the head.
    const float floor = settings_.min.y;
    const float step = settings_.stepHeight;
    const float heights[3] = {floor + step + 0.05f, floor + (step + settings_.agentHeight) * 0.5f,
                              floor + settings_.agentHeight - 0.05f};
    // A low one is stepped onto, so it is only rough: sampled from just off the floor up.
    const float roughHeights[6] = {floor + kRoughRise + 0.01f,
                                   floor + step * 0.5f,
                                   floor + step,
                                   heights[0],
                                   heights[1],
                                   heights[2]};
    for (Collider* c : engine_.findComponents<Collider>()) {
        if (c->isTrigger || !(settings_.obstacleLayers & layerBit(c->object().layer()))) continue;
        // Bodies moved by physics will not stay where they are at bake time, so they leave no
        // mark. Kinematic ones are baked where they stand.
        if (RigidBody* body = c->attachedRigidBody(); body && !body->isKinematic) continue;
        Vec3 lo, hi;
        c->worldBounds(lo, hi);
        // Skips what is flush with the floor, such as the ground itself, and what hangs at or
        // above the agent's head.
        if (hi.y <= floor + kRoughRise || lo.y >= floor + settings_.agentHeight) continue;
        const bool blocks = hi.y > floor + step;
        const auto* box = dynamic_cast<const BoxCollider*>(c);
        // World bounds are taken as the shape for anything that is not a box. Only a tilted or
        // turned box fills its bounds badly enough to be sampled cell by cell.
        const bool exact = !box || axisAligned(box->transform().rotation());
        const int x0 = clampedCell((lo.x - settings_.min.x) / cs, width_);
        const int x1 = clampedCell((hi.x - settings_.min.x) / cs, width_);
        const int z0 = clampedCell((lo.z - settings_.min.z) / cs, depth_);
        const int z1 = clampedCell((hi.z - settings_.min.z) / cs, depth_);
        // Half the cell's diagonal, about 0.354 m for a 0.5 m cell. A box reaching into a corner
        // of the cell is then still found from the cell's centre.
        const float pad = cs * 0.5f * kSqrt2;
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                const float cx0 = settings_.min.x + x * cs, cz0 = settings_.min.z + z * cs;
                // The margin keeps a wall that ends exactly on a cell border from marking the cell
                // beyond it.
                const bool overlaps = cx0 + cs > lo.x + kEps && cx0 < hi.x - kEps &&
                                      cz0 + cs > lo.z + kEps && cz0 < hi.z - kEps;
                if (!overlaps) continue;
                const auto cell = static_cast<std::size_t>(z * width_ + x);
                const Vec3 centre = centreOf(static_cast<int>(cell));
                // Low obstacles leave a footprint without blocking the cell: paths may cross them,
                // while bodyClear still sees them.
                if (exact || boxCovers(*box, centre, roughHeights, 6, pad))
                    addFootprint(cell, lo, hi);
                if (blocks && (exact || boxCovers(*box, centre, heights, 3, pad)))
                    blocked_[cell] = 1;
            }
        }
    }
}

void NavGrid::addFootprint(std::size_t cell, Vec3 lo, Vec3 hi) {
    const float cs = settings_.cellSize;
    const int x = static_cast<int>(cell) % width_, z = static_cast<int>(cell) / width_;
    const float cx = static_cast<float>(x) * cs, cz = static_cast<float>(z) * cs;
    // The bounds clipped to the cell.
    const Footprint in{std::max(lo.x - settings_.min.x, cx), std::max(lo.z - settings_.min.z, cz),
                       std::min(hi.x - settings_.min.x, cx + cs),
                       std::min(hi.z - settings_.min.z, cz + cs)};
    // One rectangle per cell has to hold all that reaches into it. Two posts at 0 to 0.1 and 0.4
    // to 0.5 merge into 0 to 0.5, so the gap between them counts as filled.
    Footprint& f = footprint_[cell];
    f = f.empty() ? in
                  : Footprint{std::min(f.x0, in.x0), std::min(f.z0, in.z0), std::max(f.x1, in.x1),
                              std::max(f.z1, in.z1)};
}

void NavGrid::computeClearance() {
    // Two-pass chamfer distance (in cells) to the nearest blocked cell or the grid's edge,
    // which counts as a wall: nothing is known beyond it.
    const float big = static_cast<float>(width_ + depth_);
    auto at = [&](int x, int z) -> float& {
        return clearance_[static_cast<std::size_t>(z * width_ + x)];
    };
    for (int z = 0; z < depth_; ++z) {
        for (int x = 0; x < width_; ++x) {
            const bool edge = x == 0 || z == 0 || x == width_ - 1 || z == depth_ - 1;
            at(x, z) = blocked_[static_cast<std::size_t>(z * width_ + x)] ? 0.0f
                       : edge                                             ? 1.0f
                                                                          : big;
        }
    }
    // The border columns are left out, since a diagonal neighbour would lie off the grid. They
    // lose nothing: a free border cell already holds 1, the least a neighbour could give it.
    for (int z = 1; z < depth_; ++z) {
        for (int x = 1; x < width_ - 1; ++x) {
            float& d = at(x, z);
            d = std::min({d, at(x - 1, z) + 1, at(x, z - 1) + 1, at(x - 1, z - 1) + kSqrt2,
                          at(x + 1, z - 1) + kSqrt2});
        }
    }
    for (int z = depth_ - 2; z >= 0; --z) {
        for (int x = width_ - 2; x >= 1; --x) {
            float& d = at(x, z);
            d = std::min({d, at(x + 1, z) + 1, at(x, z + 1) + 1, at(x + 1, z + 1) + kSqrt2,
                          at(x - 1, z + 1) + kSqrt2});
        }
    }
    // From cell-centre distances to metres of free room round the centre; a blocked cell's
    // own obstacle may reach anywhere into it, so half a cell is given up.
    const float cs = settings_.cellSize;
    // Two cells from a blocked one at 0.5 m gives 2 * 0.5 - 0.25 = 0.75 m. Blocked cells get -1,
    // below any valid radius.
    for (float& d : clearance_)
        d = d <= 0 ? -1.0f : d * cs - cs * 0.5f;
}

int NavGrid::cellOf(Vec3 p) const {
    if (!baked()) return -1;
    const float cs = settings_.cellSize;
    // Checked as floats: a point far off the grid (or NaN) has no int cell. On the grid the
    // offsets are not negative, so the conversion rounds them down (std::floor would be a
    // library call, made for every sample of every line).
    const float fx = (p.x - settings_.min.x) / cs;
    const float fz = (p.z - settings_.min.z) / cs;
    if (!(fx >= 0.0f && fz >= 0.0f && fx < static_cast<float>(width_) &&
          fz < static_cast<float>(depth_))) {
        return -1;
    }
    // Cells are numbered row by row along x. In a grid 20 wide, offsets fx 3.7 and fz 2.1 give 2 *
    // 20 + 3 = 43.
    return static_cast<int>(fz) * width_ + static_cast<int>(fx);
}

// Expects a valid cell number of a baked grid. The height returned is the floor's, not that of
// anything standing in the cell.
Vec3 NavGrid::centreOf(int cell) const {
    const float cs = settings_.cellSize;
    const int x = cell % width_, z = cell / width_;
    return {settings_.min.x + (static_cast<float>(x) + 0.5f) * cs, settings_.min.y,
            settings_.min.z + (static_cast<float>(z) + 0.5f) * cs};
}

bool NavGrid::blocked(Vec3 p) const {
    const int cell = cellOf(p);
    // A point off the grid counts as blocked, as nothing is known about it.
    return cell < 0 || blocked_[static_cast<std::size_t>(cell)] != 0;
}

float NavGrid::clearance(Vec3 p) const {
    const int cell = cellOf(p);
    return cell < 0 ? -1.0f : clearance_[static_cast<std::size_t>(cell)];
}

bool NavGrid::walkable(Vec3 p, float radius) const {
    return cellWalkable(cellOf(p), radius);
}

bool NavGrid::lineWalkable(Vec3 a, Vec3 b, float radius) const {
    const float dx = b.x - a.x, dz = b.z - a.z;
    const float length = std::sqrt(dx * dx + dz * dz);
    // Samples lie at most half a cell apart. A 3 m line over 0.5 m cells takes 12 steps and 13
    // samples, both ends included.
    const float step = settings_.cellSize * 0.5f;
    // A line longer than the grid's diagonal has an end off the grid, which is not walkable.
    const float samples = std::ceil(length / step);
    if (!(samples <= 2.0f * static_cast<float>(width_ + depth_) + 2.0f)) return false;
    const int steps = std::max(1, static_cast<int>(samples));
    // Starts at a value cellOf never returns, so the first sample is checked even when it is off
    // the grid and gives -1. After that, samples in the same cell as the one before are skipped.
    int last = -2;
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        const int cell = cellOf({a.x + dx * t, 0, a.z + dz * t});
        if (cell == last) continue;
        last = cell;
        if (!cellWalkable(cell, radius)) return false;
    }
    return true;
}

namespace {

// Squared distance between a point and a rectangle in the ground plane.
float pointBoxDistanceSq(float px, float pz, float x0, float z0, float x1, float z1) {
    // At most one of the two differences is positive on each axis, and between the sides the 0
    // wins, so a point inside the rectangle has distance 0.
    const float dx = std::max({x0 - px, 0.0f, px - x1});
    const float dz = std::max({z0 - pz, 0.0f, pz - z1});
    return dx * dx + dz * dz;
}

// Squared distance between a point and a segment in the ground plane.
float pointSegmentDistanceSq(float px, float pz, float ax, float az, float bx, float bz) {
    const float dx = bx - ax, dz = bz - az;
    const float length2 = dx * dx + dz * dz;
    // A segment of no length keeps t at 0 and is measured as the point a, with no division by
    // zero.
    float t = length2 > 0 ? ((px - ax) * dx + (pz - az) * dz) / length2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const float ex = ax + dx * t - px, ez = az + dz * t - pz;
    return ex * ex + ez * ez;
}

// Whether the segment passes through the rectangle (clipped against its slabs).
bool segmentMeetsBox(float ax, float az, float bx, float bz, float x0, float z0, float x1,
                     float z1) {
    // t0 to t1 is the part of the segment still inside the slabs tested so far; once it is empty
    // the segment misses the rectangle. Merely touching a side counts as meeting.
    float t0 = 0, t1 = 1;
    const float d[2] = {bx - ax, bz - az}, a[2] = {ax, az}, lo[2] = {x0, z0}, hi[2] = {x1, z1};
    for (int i = 0; i < 2; ++i) {
        // Running parallel to this slab, the segment is inside it along its whole length or not at
        // all, and dividing by d would fail.
        if (d[i] == 0) {
            if (a[i] < lo[i] || a[i] > hi[i]) return false;
            continue;
        }
        float ta = (lo[i] - a[i]) / d[i], tb = (hi[i] - a[i]) / d[i];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    return true;
}

// Squared distance between a segment and a rectangle: zero when they meet, else the nearest of
// the segment's ends to the rectangle and of the rectangle's corners to the segment.
float segmentBoxDistanceSq(float ax, float az, float bx, float bz, float x0, float z0, float x1,
                           float z1) {
    if (segmentMeetsBox(ax, az, bx, bz, x0, z0, x1, z1)) return 0;
    // When two straight-edged convex shapes do not meet, a shortest line between them starts at a
    // corner or end of one, so testing these points is enough.
    float best = std::min(pointBoxDistanceSq(ax, az, x0, z0, x1, z1),
                          pointBoxDistanceSq(bx, bz, x0, z0, x1, z1));
    for (float cx : {x0, x1}) {
        for (float cz : {z0, z1})
            best = std::min(best, pointSegmentDistanceSq(cx, cz, ax, az, bx, bz));
    }
    return best;
}

}  // namespace

bool NavGrid::bodyClear(Vec3 a, Vec3 b, float radius) const {
    if (!baked() || !(radius >= 0)) return false;
    const float cs = settings_.cellSize;
    // In metres from the grid's corner. Something reaching into a cell lies within it, so the
    // cells the body's box covers are all that can touch it.
    const float ax = a.x - settings_.min.x, az = a.z - settings_.min.z;
    const float bx = b.x - settings_.min.x, bz = b.z - settings_.min.z;
    const float lox = std::min(ax, bx) - radius, hix = std::max(ax, bx) + radius;
    const float loz = std::min(az, bz) - radius, hiz = std::max(az, bz) + radius;
    // Checked as floats, NaN failing too: the whole body must be over the grid.
    if (!(lox >= 0 && loz >= 0 && hix < static_cast<float>(width_) * cs &&
          hiz < static_cast<float>(depth_) * cs))
        return false;
    // The offsets are known not to be negative here, so the cast rounds down. The upper index is
    // held back because a division that rounds up could land one past the last cell.
    const int x0 = static_cast<int>(lox / cs),
              x1 = std::min(width_ - 1, static_cast<int>(hix / cs));
    const int z0 = static_cast<int>(loz / cs),
              z1 = std::min(depth_ - 1, static_cast<int>(hiz / cs));
    // Limits the cost of one query. A body or step covering more cells is reported as not clear
    // without being tested, so a false answer does not prove that something is in the way.
    if ((x1 - x0 + 1) * (z1 - z0 + 1) > kMaxClearCells) return false;
    // Out in the open nothing baked is near enough to look at: the step is shorter than its
    // two legs, and a millimetre more keeps the answer the exact test's.
    const int start = std::min(depth_ - 1, static_cast<int>(az / cs)) * width_ +
                      std::min(width_ - 1, static_cast<int>(ax / cs));
    if (footprintRoom_[static_cast<std::size_t>(start)] >=
        radius + std::abs(bx - ax) + std::abs(bz - az) + 1e-3f)
        return true;
    // Compared as squares to save the root. A body that exactly touches a footprint is still
    // clear.
    const float r2 = radius * radius;
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            const auto cell = static_cast<std::size_t>(z * width_ + x);
            if (!footprinted_[cell]) continue;
            const Footprint& f = footprint_[cell];
            if (segmentBoxDistanceSq(ax, az, bx, bz, f.x0, f.z0, f.x1, f.z1) < r2) return false;
        }
    }
    return true;
}

int NavGrid::nearestWalkable(int cell, float radius) const {
    if (cellWalkable(cell, radius)) return cell;
    if (cell < 0) return -1;
    // With 0.5 m cells this searches 6 rings.
    const int reach = static_cast<int>(std::ceil(kSnapReach / settings_.cellSize));
    const int cx = cell % width_, cz = cell / width_;
    int best = -1;
    float bestDist = std::numeric_limits<float>::max();
    // Square rings are searched outwards and the first one with a walkable cell ends the loop.
    // Within a ring the smallest squared distance wins, so a cell straight ahead (1) beats a
    // diagonal one (2).
    for (int ring = 1; ring <= reach && best < 0; ++ring) {
        for (int z = cz - ring; z <= cz + ring; ++z) {
            for (int x = cx - ring; x <= cx + ring; ++x) {
                if (std::max(std::abs(x - cx), std::abs(z - cz)) != ring) continue;
                if (x < 0 || z < 0 || x >= width_ || z >= depth_) continue;
                const int c = z * width_ + x;
                if (!cellWalkable(c, radius)) continue;
                const float d = static_cast<float>((x - cx) * (x - cx) + (z - cz) * (z - cz));
                if (d < bestDist) {
                    bestDist = d;
                    best = c;
                }
            }
        }
    }
    return best;
}

bool NavGrid::stepAllowed(int x, int z, int dx, int dz, float radius) const {
    const int nx = x + dx, nz = z + dz;
    if (nx < 0 || nz < 0 || nx >= width_ || nz >= depth_) return false;
    if (!cellWalkable(nz * width_ + nx, radius)) return false;
    // A diagonal step needs both cells beside it free: no cutting corners.
    if (dx != 0 && dz != 0)
        return cellWalkable(z * width_ + nx, radius) && cellWalkable(nz * width_ + x, radius);
    return true;
}

NavGrid::Field* NavGrid::fieldFor(int goal, float radius, int radiusKey) {
    for (Field& f : fields_) {
        if (f.goal == goal && f.radiusKey == radiusKey) {
            f.used = ++useCounter_;
            return &f;
        }
    }
    const double now = engine_.clock().time;
    // The window runs from a goal's first request and later ones do not extend it, so a slow
    // trickle of requests never adds up to a crowd.
    std::erase_if(demand_, [&](const Demand& d) { return now - d.since > kCrowdWindow; });
    auto it = std::find_if(demand_.begin(), demand_.end(), [&](const Demand& d) {
        return d.goal == goal && d.radiusKey == radiusKey;
    });
    if (it == demand_.end()) {
        demand_.push_back({goal, radiusKey, now, 1});
        return nullptr;
    }
    // Until enough requests for this goal and radius have come in, null sends the caller to a
    // search of its own. A field covers everything reachable, which pays off only when several
    // agents share it.
    if (++it->count < kCrowd) return nullptr;
    demand_.erase(it);

    // Dijkstra outwards from the goal over every cell the agent can reach.
    ++stats_.fields;
    Field field{goal, radiusKey, ++useCounter_, {}};
    field.cost.assign(blocked_.size(), std::numeric_limits<float>::infinity());
    using Entry = std::pair<float, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    field.cost[static_cast<std::size_t>(goal)] = 0;
    open.push({0.0f, goal});
    while (!open.empty()) {
        const auto [g, current] = open.top();
        open.pop();
        // The queue cannot lower an entry's cost, so a cheaper one is pushed beside it. The
        // outdated one is recognised here by its higher cost and skipped.
        if (g > field.cost[static_cast<std::size_t>(current)]) continue;
        const int x = current % width_, z = current / width_;
        for (int k = 0; k < 8; ++k) {
            // Steps are tested from the goal outwards but walked the other way. That is sound
            // because both cells are walkable and a diagonal needs the same two side cells in
            // either direction.
            if (!stepAllowed(x, z, kDx[k], kDz[k], radius)) continue;
            const int next = current + kDz[k] * width_ + kDx[k];
            const float through = g + (k >= 4 ? kSqrt2 : 1.0f);
            float& best = field.cost[static_cast<std::size_t>(next)];
            if (through < best) {
                best = through;
                open.push({through, next});
            }
        }
    }
    // The returned pointer goes into fields_ and holds only until a later call adds or replaces a
    // field, so callers use it at once.
    if (fields_.size() < kFields) {
        fields_.push_back(std::move(field));
        return &fields_.back();
    }
    auto oldest = std::min_element(fields_.begin(), fields_.end(),
                                   [](const Field& a, const Field& b) { return a.used < b.used; });
    *oldest = std::move(field);
    return &*oldest;
}

bool NavGrid::descend(const Field& field, int start, float radius, std::vector<int>& cells) const {
    // An infinite cost means the flood from the goal never got here, which settles an unreachable
    // start without a search.
    if (!std::isfinite(field.cost[static_cast<std::size_t>(start)])) return false;
    cells.assign(1, start);
    int current = start;
    const std::size_t limit = blocked_.size();
    while (current != field.goal && cells.size() <= limit) {
        int best = -1;
        // Only a strictly cheaper neighbour is taken, so the walk cannot circle. The limit on the
        // number of cells is a second stop.
        float bestCost = field.cost[static_cast<std::size_t>(current)];
        const int x = current % width_, z = current / width_;
        for (int k = 0; k < 8; ++k) {
            if (!stepAllowed(x, z, kDx[k], kDz[k], radius)) continue;
            const int next = current + kDz[k] * width_ + kDx[k];
            const float c = field.cost[static_cast<std::size_t>(next)];
            if (c < bestCost) {
                bestCost = c;
                best = next;
            }
        }
        if (best < 0) return false;
        cells.push_back(best);
        current = best;
    }
    return current == field.goal;
}

bool NavGrid::search(int start, int goal, float radius, std::vector<int>& cells) {
    ++stats_.searches;
    // Raising the stamp makes the data of earlier searches stale in one step, instead of clearing
    // arrays as large as the grid for each search.
    if (++searchStamp_ == 0) {  // the stamp wrapped: forget every old one
        std::fill(stamp_.begin(), stamp_.end(), 0u);
        searchStamp_ = 1;
    }
    const int gx = goal % width_, gz = goal / width_;
    // The length of the shortest eight-way walk on an empty grid: 3 cells by 1 gives 3 + 0.414 =
    // 3.414. Obstacles only make the real way longer, so the estimate does not mislead the search.
    auto heuristic = [&](int c) {
        const int dx = std::abs(c % width_ - gx), dz = std::abs(c / width_ - gz);
        return static_cast<float>(std::max(dx, dz)) +
               (kSqrt2 - 1) * static_cast<float>(std::min(dx, dz));
    };
    // Must run before cost_, cameFrom_ or closed_ of a cell is read, or values from an earlier
    // search leak in.
    auto touch = [&](int c) {
        const auto i = static_cast<std::size_t>(c);
        if (stamp_[i] != searchStamp_) {
            stamp_[i] = searchStamp_;
            cost_[i] = std::numeric_limits<float>::max();
            cameFrom_[i] = -1;
            closed_[i] = 0;
        }
    };
    using Entry = std::pair<float, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    touch(start);
    cost_[static_cast<std::size_t>(start)] = 0;
    open.push({heuristic(start), start});
    int expanded = 0;
    while (!open.empty()) {
        const int current = open.top().second;
        open.pop();
        const auto ci = static_cast<std::size_t>(current);
        // A cell is queued again whenever a cheaper way to it turns up. The cheapest entry comes
        // out first and closes the cell, and later ones are dropped here.
        if (closed_[ci]) continue;
        closed_[ci] = 1;
        if (current == goal) break;
        // Past this many cells the search gives up. The goal is then not closed, so the result is
        // the same as for an unreachable one.
        if (++expanded > kMaxExpanded) break;
        const int x = current % width_, z = current / width_;
        for (int k = 0; k < 8; ++k) {
            if (!stepAllowed(x, z, kDx[k], kDz[k], radius)) continue;
            const int next = current + kDz[k] * width_ + kDx[k];
            touch(next);
            const auto ni = static_cast<std::size_t>(next);
            if (closed_[ni]) continue;
            const float g = cost_[ci] + (k >= 4 ? kSqrt2 : 1.0f);
            if (g < cost_[ni]) {
                cost_[ni] = g;
                cameFrom_[ni] = current;
                open.push({g + heuristic(next), next});
            }
        }
    }
    stats_.expanded += static_cast<std::uint64_t>(expanded);
    // The goal may never have been reached in this search, so its closed flag could still be an
    // old one.
    touch(goal);
    if (!closed_[static_cast<std::size_t>(goal)]) return false;
    cells.clear();
    // The links lead from the goal back to the start, whose own link is -1, hence the reversal
    // afterwards.
    for (int c = goal; c != -1; c = cameFrom_[static_cast<std::size_t>(c)])
        cells.push_back(c);
    std::reverse(cells.begin(), cells.end());
    return true;
}

std::vector<Vec3> NavGrid::smooth(const std::vector<int>& cells, Vec3 from, Vec3 goal,
                                  float radius) const {
    // String pulling: from each anchor, run ahead while the straight line stays walkable.
    std::vector<Vec3> points;
    points.reserve(cells.size());
    for (int c : cells)
        points.push_back(centreOf(c));
    // The path runs between the exact positions and not the centres of their cells. The cell list
    // must not be empty here.
    points.front() = from;
    points.back() = goal;
    // From each anchor, the farthest point in sight is found by doubling the reach and then
    // halving the gap: a long open run costs a few looks, not one per cell.
    std::vector<Vec3> out;
    std::size_t anchor = 0;
    const std::size_t last = points.size() - 1;
    while (anchor < last) {
        // The next point is accepted without a line test, since the search already allowed that
        // step, so each round moves on by at least one. bad starts one past the end, meaning that
        // no blocked point is known yet.
        std::size_t good = anchor + 1, bad = last + 1;
        // With probes at 2, 4 and 8 clear and 16 blocked, good is 8 and bad is 16, and the halving
        // below needs three more looks.
        for (std::size_t reach = 2; good < last; reach *= 2) {
            const std::size_t probe = std::min(anchor + reach, last);
            if (!lineWalkable(points[anchor], points[probe], radius)) {
                bad = probe;
                break;
            }
            good = probe;
        }
        while (bad - good > 1) {
            const std::size_t mid = good + (bad - good) / 2;
            (lineWalkable(points[anchor], points[mid], radius) ? good : bad) = mid;
        }
        out.push_back(points[good]);
        anchor = good;
    }
    // A path of a single cell never enters the loop, yet callers rely on at least one point:
    // findPath writes to back() of a cached path.
    if (out.empty()) out.push_back(goal);
    for (Vec3& p : out)
        p.y = goal.y;
    return out;
}

std::vector<Vec3>* NavGrid::cachedPath(int start, int goal, int radiusKey) {
    // The pointer returned leads into the cache and holds only until the next remember(), which
    // may move or overwrite entries.
    for (CachedPath& c : cache_) {
        if (c.start == start && c.goal == goal && c.radiusKey == radiusKey) {
            c.used = ++useCounter_;
            return &c.points;
        }
    }
    return nullptr;
}

void NavGrid::remember(int start, int goal, int radiusKey, const std::vector<Vec3>& points) {
    if (cache_.size() < kCacheSize) {
        cache_.push_back({start, goal, radiusKey, ++useCounter_, points});
        return;
    }
    // When the cache is full, the path unused for longest makes room; useCounter_ grows with each
    // use, so the smallest value is the oldest.
    auto oldest =
        std::min_element(cache_.begin(), cache_.end(),
                         [](const CachedPath& a, const CachedPath& b) { return a.used < b.used; });
    *oldest = {start, goal, radiusKey, ++useCounter_, points};
}

std::vector<Vec3> NavGrid::findPath(Vec3 from, Vec3 to, float radius) {
    ++stats_.requests;
    if (!baked()) return {};
    // An end inside an obstacle or too close to one is moved to a walkable cell nearby. An end off
    // the grid, or with no such cell in reach, fails the request.
    const int startCell = nearestWalkable(cellOf(from), radius);
    const int goalCell = nearestWalkable(cellOf(to), radius);
    if (startCell < 0 || goalCell < 0) {
        ++stats_.failures;
        return {};
    }
    Vec3 goal = cellWalkable(cellOf(to), radius) ? to : centreOf(goalCell);
    goal.y = to.y;
    const Vec3 start = cellWalkable(cellOf(from), radius) ? from : centreOf(startCell);
    // In open ground this settles the request before the cache, the crowd count or a search is
    // touched.
    if (lineWalkable(start, goal, radius)) {
        ++stats_.straight;
        std::vector<Vec3> line;
        // The caller's position was not walkable, so the path first leads to the cell centre that
        // replaced it.
        if (start.x != from.x || start.z != from.z) line.push_back({start.x, goal.y, start.z});
        line.push_back(goal);
        return line;
    }
    // Radii are compared in whole centimetres, 0.35 becoming 35, so tiny float differences still
    // share cached paths and fields.
    const int radiusKey = static_cast<int>(std::lround(radius * 100.0f));
    if (std::vector<Vec3>* hit = cachedPath(startCell, goalCell, radiusKey)) {
        ++stats_.cached;
        // Copied before the end is changed, so the cached path stays as it was stored.
        std::vector<Vec3> path = *hit;
        path.back() = goal;  // same cell, the exact goal may differ a little
        return path;
    }
    std::vector<int> cells;
    if (Field* field = fieldFor(goalCell, radius, radiusKey)) {
        if (!descend(*field, startCell, radius, cells)) {
            ++stats_.failures;
            return {};
        }
        ++stats_.fromField;
    } else if (!search(startCell, goalCell, radius, cells)) {
        ++stats_.failures;
        return {};
    }
    std::vector<Vec3> path = smooth(cells, start, goal, radius);
    // Only successes are stored; a request that fails is worked out again the next time.
    remember(startCell, goalCell, radiusKey, path);
    return path;
}

}  // namespace sl
