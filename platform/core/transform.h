#pragma once

#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace sl {

class SceneObject;
class Transform;

// Hears of changes to the transforms it watches (Transform::setWatcher): a cache of world
// values (the physics world) keeps a list of what moved instead of looking at everything.
class TransformWatcher {
public:
    // The first change of `t`, or of one of its ancestors, since it was watched or last
    // rearmed (Transform::rearm).
    virtual void transformChanged(Transform& t) = 0;

protected:
    ~TransformWatcher() = default;
};

// What happened to a transform's own local values.
enum class LocalChange {
    Moved,     // its local position, past the room it was given
    Turned,    // its local rotation
    Reshaped,  // its local scale, or its parent
    Gone,      // the transform is being destroyed
};

// Hears of one transform's own changes, as they happen (Transform::setLocalWatcher), not of
// its ancestors': the physics world keeps the bounds of a body's moving parts with it.
class LocalWatcher {
public:
    // `tag` is what the watcher was registered with.
    virtual void localChanged(Transform& t, std::uint32_t tag, LocalChange change) = 0;

protected:
    ~LocalWatcher() = default;
};

// Keeps the local rotations of some transforms and writes them when one of them is read or
// set (Transform::setPoseSource): a crowd's figures pose their joints every frame, and most
// are read only now and then (a query that reaches the body, the renderer).
class PoseSource {
public:
    // Writes what it holds back (Transform::settleTurn), and holds nothing after.
    virtual void settlePose() = 0;
    // `t` has a watcher that hears of its turns now: it writes it at once from now on.
    virtual void poseReleased(Transform& t) = 0;

protected:
    ~PoseSource() = default;
};

// Position, rotation and scale of a scene object relative to its parent, and its ordered
// children. World values are derived from the parent chain on every read.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& object() const { return owner_; }

    Vec3 localPosition() const {
        settle();
        return localPosition_;
    }
    Quat localRotation() const {
        settle();
        return localRotation_;
    }
    Vec3 localScale() const {
        settle();
        return localScale_;
    }
    void setLocalPosition(Vec3 p) {
        settle();
        const Vec3 was = localPosition_;
        localPosition_ = p;
        touch(Touch::Shift, was);
    }
    void setLocalRotation(Quat q) {
        settle();
        localRotation_ = q.normalized();
        touch(Touch::Turn);
    }
    void setLocalScale(Vec3 s) {
        settle();
        localScale_ = s;
        touch(Touch::Reshape);
    }
    Vec3 localEulerAngles() const { return localRotation().eulerAngles(); }
    void setLocalEulerAngles(Vec3 degrees) {
        settle();
        localRotation_ = Quat::euler(degrees);
        touch(Touch::Turn);
    }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void setPosition(Vec3 world);
    void setRotation(Quat world);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }  // each in [0, 360)
    void setEulerAngles(Vec3 degrees) { setRotation(Quat::euler(degrees)); }
    void setPositionAndRotation(Vec3 p, Quat q) {
        setPosition(p);
        setRotation(q);
    }

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }

    // Rotates about the object's own axes by Euler angles in degrees.
    void rotate(Vec3 eulerDegrees) {
        setLocalRotation(localRotation() * Quat::euler(eulerDegrees));
    }
    // Rotates about one of the object's own axes.
    void rotate(Vec3 localAxis, float degrees) {
        setLocalRotation(localRotation() * Quat::angleAxis(degrees, localAxis));
    }
    // Rotates about an axis in world space.
    void rotateWorld(Vec3 worldAxis, float degrees) {
        setRotation(Quat::angleAxis(degrees, worldAxis) * rotation());
    }
    // Moves along the object's own axes.
    void translate(Vec3 localDelta) { setPosition(position() + rotation() * localDelta); }
    void translateWorld(Vec3 delta) { setPosition(position() + delta); }
    void lookAt(Vec3 worldTarget, Vec3 up = Vec3::up());

    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(Vec3 world) const { return rotation().inverse() * world; }

    Transform* parent() const { return parent_; }
    // Re-parents; with worldPositionStays the world position and rotation are kept.
    void setParent(Transform* parent, bool worldPositionStays = true);
    std::size_t childCount() const { return children_.size(); }
    Transform& child(std::size_t index) const;  // throws std::out_of_range
    const std::vector<Transform*>& children() const { return children_; }
    int siblingIndex() const;
    void setSiblingIndex(int index);
    // Whether this is `other` or one of its descendants.
    bool isChildOf(const Transform& other) const;
    Transform& root();
    // A child by name, or a path of names "a/b/c"; nullptr when absent.
    Transform* find(std::string_view path) const;

    // Change tracking for caches of world values: every set of a local value and every change
    // of parent stamps the transform with a new pose epoch. A world value read at epoch E is
    // still right while no transform up the parent chain has a version above E.
    std::uint64_t version() const {
        settle();
        return version_;
    }
    // The newest stamp handed out, to any transform.
    static std::uint64_t poseEpoch() { return epoch_; }
    // A new stamp, for a change a pose source holds back: it is the change's, whenever the
    // source writes it.
    static std::uint64_t takeStamp() { return ++epoch_; }

    // One pose source a transform (nullptr: none); the source must stop before it goes. Taken
    // only while a turn of the transform tells nobody (!turnsAreHeard()): a watcher that
    // would hear of its turns makes it release the transform first.
    void setPoseSource(PoseSource* source);
    bool turnsAreHeard() const { return watchedBelow_ != 0 || (localWatched_ && localTurnsToo_); }
    // The source's write of a rotation it held back, with the stamp it took for it. Tells no
    // watcher: none hears of this transform's turns while it has a source.
    void settleTurn(Quat q, std::uint64_t stamp) {
        localRotation_ = q.normalized();
        version_ = stamp;
    }

    // One watcher a transform (nullptr: none). It is told once of a change to this transform
    // or an ancestor (a re-parenting counts), then not again until rearm(); it must stop
    // watching before the transform goes.
    void setWatcher(TransformWatcher* watcher);
    TransformWatcher* watcher() const { return watcher_; }
    void rearm() { reported_ = false; }

    // One local watcher a transform (nullptr: none), told of every change of this transform's
    // own scale or parent, of its position once it is more than `room` from where it was when
    // watched, of its rotation only with `turnsToo`, and of its end.
    void setLocalWatcher(LocalWatcher* watcher, std::uint32_t tag, bool turnsToo, float room = 0);
    LocalWatcher* localWatcher() const { return localWatcher_; }

private:
    friend class SceneObject;
    friend class Scene;
    friend class Engine;
    void detachFromParent();
    void attachTo(Transform& parent);
    enum class Touch { Shift, Turn, Reshape };
    // What the source holds is written before the transform is read or set.
    void settle() const {
        if (sourced_) [[unlikely]]
            source_->settlePose();
    }
    void releaseSource();
    // `was`: for a shift, the local position before it.
    void touch(Touch what, Vec3 was = {}) {
        version_ = ++epoch_;
        if (localWatched_) tellLocalWatcher(what, was);
        if (watchedBelow_ != 0) reportChange();
    }
    void tellLocalWatcher(Touch what, Vec3 was) {
        if (what == Touch::Turn) {
            if (localTurnsToo_) localWatcher_->localChanged(*this, localTag_, LocalChange::Turned);
        } else if (what == Touch::Reshape) {
            localWatcher_->localChanged(*this, localTag_, LocalChange::Reshaped);
        } else if (leavesRoom(was)) {
            localWatcher_->localChanged(*this, localTag_, LocalChange::Moved);
        }
    }
    // Whether a shift from `was` left the local watcher's room. Told from this line alone
    // while the way walked since the last look at the room is shorter than what was left of
    // it then (a figure's pelvis rides a few millimetres a frame in a room of centimetres);
    // otherwise by the room itself, as every shift once was.
    bool leavesRoom(Vec3 was) {
        localSlack_ -= (localPosition_ - was).length();
        if (localSlack_ >= 0) return false;
        const float d2 = (localPosition_ - localRoomCentre_).sqrLength();
        if (d2 > localRoom2_) return true;  // and the slack stays spent: each move out is told
        localSlack_ = std::sqrt(localRoom2_) - std::sqrt(d2) - kRoomMargin;
        return false;
    }
    // Kept from the slack, so that a room left by less than the rounding is looked at.
    static constexpr float kRoomMargin = 1e-3f;
    // Tells the watchers of this transform and of every watched descendant.
    void reportChange();
    // Counts `delta` more (or fewer) watched transforms below each ancestor.
    void addWatchedAbove(std::int64_t delta);

    // What a pose's read up the parent chain and a change's stamp touch, first and in one
    // cache line (SceneObject aligns its transform): a crowd's figures write a dozen joints
    // each a frame, and the physics reads them back.
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_ = Vec3::one();
    // Watched transforms in this subtree, this one included (no scene holds 16 million).
    std::uint32_t watchedBelow_ : 24 = 0;
    std::uint32_t reported_ : 1 = false;
    std::uint32_t localTurnsToo_ : 1 = false;
    std::uint32_t localWatched_ : 1 = false;  // localWatcher_ is set
    std::uint32_t watched_ : 1 = false;       // watcher_ is set
    std::uint32_t sourced_ : 1 = false;       // source_ is set
    float localSlack_ = -1;  // metres the position may still walk inside the local room
    Transform* parent_ = nullptr;
    std::uint64_t version_ = 0;

    SceneObject& owner_;
    std::vector<Transform*> children_;
    TransformWatcher* watcher_ = nullptr;
    LocalWatcher* localWatcher_ = nullptr;
    std::uint32_t localTag_ = 0;
    Vec3 localRoomCentre_{};
    float localRoom2_ = 0;
    PoseSource* source_ = nullptr;
    static inline std::uint64_t epoch_ = 0;  // the game's objects live on one thread
};

}  // namespace sl
