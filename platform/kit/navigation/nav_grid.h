#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/service.h"
#include "platform/kit/layers.h"

namespace sl {

class Engine;

// The walkable floor of a level as a grid of cells baked from its static colliders:
// engine.service<NavGrid>(). Every cell knows how far it is from the nearest obstacle, so one
// bake serves agents of any radius: a path keeps the agent's whole body clear of walls and
// corners. Paths come from A* over the cells, pulled straight where the body fits, and are
// cached; a path in the open is a single straight line and costs no search at all. When a
// crowd heads for the same place (a pack chasing the player), one search outwards from the
// goal answers all of them: a distance field that every agent walks down.
//
// The floor is flat at `floorY`: anything rising more than a step above it and starting
// below head height is an obstacle. Bodies that move (non-kinematic rigid bodies) are not.
class NavGrid : public Service {
public:
    struct Settings {
        Vec3 min{-50, 0, -50};  // the area covered; min.y is the floor
        Vec3 max{50, 4, 50};
        float cellSize = 0.5f;
        LayerMask obstacleLayers = kLevelMask;
        float stepHeight = 0.4f;   // lower obstacles are stepped over
        float agentHeight = 1.8f;  // obstacles starting higher are walked under
    };

    struct Stats {
        std::uint64_t requests = 0;
        std::uint64_t straight = 0;   // answered by a straight line
        std::uint64_t cached = 0;     // answered from the cache
        std::uint64_t searches = 0;   // A* runs
        std::uint64_t failures = 0;   // no way there
        std::uint64_t expanded = 0;   // cells expanded by all searches
        std::uint64_t fields = 0;     // distance fields built for crowds
        std::uint64_t fromField = 0;  // answered from a distance field
    };

    explicit NavGrid(Engine& engine);

    // Bakes the scene's active colliders on the obstacle layers.
    void bake(const Settings& settings);
    // As bake(settings), over the bounds of every collider on the obstacle layers. The floor
    // height is the top of the widest of them (the ground), the lowest of equally wide ones.
    void bakeLevel(const Settings& settings);
    bool baked() const { return width_ > 0; }
    void clear();

    // Waypoints from `from` to `to` for an agent of `agentRadius`, the first being the
    // first place to head for and the last the goal (moved to the nearest walkable spot when
    // the goal itself is too close to a wall). Empty when there is no way, or no grid.
    std::vector<Vec3> findPath(Vec3 from, Vec3 to, float agentRadius = 0.35f);

    // Inside an obstacle's footprint (or outside the grid).
    bool blocked(Vec3 point) const;
    // An agent of this radius can stand here.
    bool walkable(Vec3 point, float agentRadius) const;
    // Metres from the point's cell to the nearest obstacle (negative inside one).
    float clearance(Vec3 point) const;
    // The body of an agent of this radius stays clear all along the segment.
    bool lineWalkable(Vec3 a, Vec3 b, float agentRadius) const;
    // A body of this radius on the floor goes from a to b clear of the footprint of anything
    // baked, low kerbs and crates included (those a capsule steps onto): exact for upright
    // boxes, the bounds within each cell for other shapes. Off the grid is not clear; meant
    // for short steps.
    bool bodyClear(Vec3 a, Vec3 b, float agentRadius) const;

    const Settings& settings() const { return settings_; }
    int width() const { return width_; }
    int depth() const { return depth_; }
    const Stats& stats() const { return stats_; }

    void sceneReplaced() override { clear(); }

private:
    struct CachedPath {
        int start, goal, radiusKey;
        std::uint64_t used;
        std::vector<Vec3> points;
    };
    // Cost from every cell to one goal cell.
    struct Field {
        int goal, radiusKey;
        std::uint64_t used;
        std::vector<float> cost;
    };
    // Recent requests for one goal: enough of them in a short while earn a field.
    struct Demand {
        int goal, radiusKey;
        double since;
        int count;
    };

    int cellOf(Vec3 p) const;  // -1 outside
    Vec3 centreOf(int cell) const;
    bool cellWalkable(int cell, float radius) const {
        return cell >= 0 && clearance_[static_cast<std::size_t>(cell)] >= radius;
    }
    void markObstacles();
    void addFootprint(std::size_t cell, Vec3 lo, Vec3 hi);
    void computeFootprintRoom();
    void computeClearance();
    int nearestWalkable(int cell, float radius) const;
    bool search(int start, int goal, float radius, std::vector<int>& cells);
    // From the cell at (x, z) to its neighbour (x + dx, z + dz).
    bool stepAllowed(int x, int z, int dx, int dz, float radius) const;
    Field* fieldFor(int goal, float radius, int radiusKey);
    bool descend(const Field& field, int start, float radius, std::vector<int>& cells) const;
    std::vector<Vec3> smooth(const std::vector<int>& cells, Vec3 from, Vec3 goal,
                             float radius) const;
    std::vector<Vec3>* cachedPath(int start, int goal, int radiusKey);
    void remember(int start, int goal, int radiusKey, const std::vector<Vec3>& points);

    Engine& engine_;
    Settings settings_;
    int width_ = 0;
    int depth_ = 0;
    std::vector<std::uint8_t> blocked_;
    // Per cell, the bounds (from the grid's corner, in metres) of what rises off the floor
    // below head height within it, blocked or not; empty where x1 < x0.
    struct Footprint {
        float x0 = 1, z0 = 1, x1 = 0, z1 = 0;
        bool empty() const { return x1 < x0; }
    };
    std::vector<Footprint> footprint_;
    // Whether a cell's footprint holds anything: what a step on open ground reads, a sixteenth
    // of the footprints' bytes.
    std::vector<std::uint8_t> footprinted_;
    // Metres at least from anywhere in a cell to the nearest footprint (not above 0 in a
    // cell with one).
    std::vector<float> footprintRoom_;
    std::vector<float> clearance_;
    // A* scratch, reused between searches: a cell's values count only when its stamp is the
    // current search's.
    std::vector<std::uint32_t> stamp_;
    std::vector<float> cost_;
    std::vector<int> cameFrom_;
    std::vector<std::uint8_t> closed_;
    std::uint32_t searchStamp_ = 0;
    std::vector<CachedPath> cache_;
    std::vector<Field> fields_;
    std::vector<Demand> demand_;
    std::uint64_t useCounter_ = 0;
    Stats stats_;

    static constexpr std::size_t kCacheSize = 128;
    static constexpr std::size_t kFields = 4;
    static constexpr int kCrowd = 4;             // requests for one goal that earn a field
    static constexpr double kCrowdWindow = 1.0;  // seconds they must come within
    static constexpr int kMaxExpanded = 40000;
    static constexpr int kMaxClearCells = 4096;  // bodyClear over a wider box answers no
};

}  // namespace sl
