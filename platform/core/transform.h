#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace sl {

class SceneObject;

// Position, rotation and scale of a scene object relative to its parent, and its ordered
// children. World values are derived from the parent chain on every read.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& object() const { return owner_; }

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        touch();
    }
    void setLocalRotation(Quat q) {
        localRotation_ = q.normalized();
        touch();
    }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        touch();
    }
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vec3 degrees) {
        localRotation_ = Quat::euler(degrees);
        touch();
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
    void rotate(Vec3 eulerDegrees) { setLocalRotation(localRotation_ * Quat::euler(eulerDegrees)); }
    // Rotates about one of the object's own axes.
    void rotate(Vec3 localAxis, float degrees) {
        setLocalRotation(localRotation_ * Quat::angleAxis(degrees, localAxis));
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
    std::uint64_t version() const { return version_; }
    // The newest stamp handed out, to any transform.
    static std::uint64_t poseEpoch() { return epoch_; }

private:
    friend class SceneObject;
    friend class Scene;
    friend class Engine;
    void detachFromParent();
    void touch() { version_ = ++epoch_; }

    SceneObject& owner_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_ = Vec3::one();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    std::uint64_t version_ = 0;
    static inline std::uint64_t epoch_ = 0;  // the game's objects live on one thread
};

}  // namespace sl
