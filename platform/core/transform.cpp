/*
 * Derives world values by walking up the parent chain on each read, and turns changes of local
 * values into stamps and notifications. A setter first calls settle(), so that rotations held back
 * by a pose source are written before anything is read or replaced, then stores the new value,
 * then calls touch(). The watchedBelow_ counts keep reportChange() out of branches that nobody
 * watches, so re-parenting and changes of watcher carry their counts up through the ancestors.
 */
#include "platform/core/transform.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/core/object.h"

namespace sl {

Vec3 Transform::position() const {
    settle();
    if (!parent_) return localPosition_;
    return parent_->transformPoint(localPosition_);
}

Quat Transform::rotation() const {
    settle();
    if (!parent_) return localRotation_;
    return (parent_->rotation() * localRotation_).normalized();
}

Vec3 Transform::lossyScale() const {
    settle();
    if (!parent_) return localScale_;
    return scale(parent_->lossyScale(), localScale_);
}

void Transform::setPosition(Vec3 world) {
    settle();
    const Vec3 was = localPosition_;
    localPosition_ = parent_ ? parent_->inverseTransformPoint(world) : world;
    touch(Touch::Shift, was);
}

void Transform::setRotation(Quat world) {
    settle();
    localRotation_ =
        parent_ ? (parent_->rotation().inverse() * world).normalized() : world.normalized();
    touch(Touch::Turn);
}

Transform::~Transform() {
    // Flag and pointer are cleared before the call, so a set made from inside localChanged() does
    // not tell the watcher again.
    localWatched_ = false;
    if (LocalWatcher* w = std::exchange(localWatcher_, nullptr))
        w->localChanged(*this, localTag_, LocalChange::Gone);
}

void Transform::setLocalWatcher(LocalWatcher* watcher, std::uint32_t tag, bool turnsToo,
                                float room) {
    // A source writes its turns through settleTurn(), which tells nobody, so it has to let go
    // before a watcher that wants turns is set.
    if (watcher && turnsToo) releaseSource();
    localWatcher_ = watcher;
    localWatched_ = watcher != nullptr;
    localTag_ = tag;
    localTurnsToo_ = watcher && turnsToo;
    localRoomCentre_ = localPosition_;
    localRoom2_ = room > 0 ? room * room : 0;
    // A room of 0.05 gives a slack of 0.049, which the position may walk before its distance from
    // the centre is computed. Without a room the first shift is already measured.
    localSlack_ = room > 0 ? room - kRoomMargin : -1;
}

Vec3 Transform::transformPoint(Vec3 local) const {
    return position() + rotation() * scale(lossyScale(), local);
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    Vec3 s = lossyScale();
    Vec3 v = rotation().inverse() * (world - position());
    // An axis scaled to nearly zero has no inverse, so its local coordinate becomes 0 instead of
    // infinity.
    auto div = [](float a, float b) { return std::abs(b) > 1e-9f ? a / b : 0.0f; };
    return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}

void Transform::lookAt(Vec3 worldTarget, Vec3 up) {
    Vec3 dir = worldTarget - position();
    // A target at the transform's own position gives no direction, so the rotation stays.
    if (dir.sqrLength() < 1e-12f) return;
    setRotation(Quat::lookRotation(dir, up));
}

Transform& Transform::child(std::size_t index) const {
    if (index >= children_.size()) {
        throw std::out_of_range("child index " + std::to_string(index) + " out of range (" +
                                std::to_string(children_.size()) + " children) on " +
                                owner_.path());
    }
    return *children_[index];
}

int Transform::siblingIndex() const {
    if (!parent_) return owner_.rootIndex();
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    std::erase(siblings, this);
    // Clamped after the erase: of three siblings two are left, so index 5 becomes 2, the last
    // place.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

bool Transform::isChildOf(const Transform& other) const {
    // The walk starts at this transform, so it counts as its own child; setParent() relies on that
    // to refuse a transform as its own parent.
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &other) return true;
    }
    return false;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

Transform* Transform::find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Leading, doubled and trailing slashes are skipped: "a//b" finds the same as "a/b", and
        // an empty path gives this transform.
        if (name.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* c : at->children_) {
            // The first child of that name is taken for good; a later one of the same name is not
            // tried when the rest of the path fails.
            if (c->owner_.name() == name) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<Transform*>(at);
}

// Every re-parenting passes here before the new parent is set: the stamp covers both.
void Transform::detachFromParent() {
    settle();
    if (parent_) {
        // The old ancestors lose the count of the whole subtree, which must happen while parent_
        // still leads to them.
        addWatchedAbove(-static_cast<std::int64_t>(watchedBelow_));
        std::erase(parent_->children_, this);
    }
    parent_ = nullptr;
    touch(Touch::Reshape);
}

void Transform::attachTo(Transform& parent) {
    parent_ = &parent;
    parent.children_.push_back(this);
    // Needs parent_ set, since the count goes up from there; a count above zero also makes the new
    // ancestors release their pose sources.
    addWatchedAbove(watchedBelow_);
}

void Transform::setWatcher(TransformWatcher* watcher) {
    if (watcher) releaseSource();
    // Only going from no watcher to one, or back, alters the counts; swapping one watcher for
    // another does not.
    if ((watcher_ != nullptr) != (watcher != nullptr)) {
        const std::int64_t delta = watcher ? 1 : -1;
        watchedBelow_ = static_cast<std::uint32_t>(watchedBelow_ + delta);
        addWatchedAbove(delta);
    }
    watcher_ = watcher;
    watched_ = watcher != nullptr;
    reported_ = false;
}

void Transform::addWatchedAbove(std::int64_t delta) {
    if (delta == 0) return;
    for (Transform* t = parent_; t; t = t->parent_) {
        t->watchedBelow_ = static_cast<std::uint32_t>(t->watchedBelow_ + delta);
        if (delta > 0) t->releaseSource();  // its turns are heard below it now
    }
}

void Transform::setPoseSource(PoseSource* source) {
    if (source == source_) return;
    // The old source writes its rotations while source_ still points to it; after the switch
    // settle() could no longer reach it.
    settle();
    source_ = source;
    sourced_ = source != nullptr;
}

void Transform::releaseSource() {
    if (!sourced_) return;
    PoseSource* source = source_;
    setPoseSource(nullptr);  // what it holds is written first
    source->poseReleased(*this);
}

void Transform::reportChange() {
    if (watched_ && !reported_) {
        reported_ = true;
        watcher_->transformChanged(*this);
    }
    // Told from this line alone: none watched below (a moving body whose parts are not).
    if (watchedBelow_ == (watched_ ? 1u : 0u)) return;
    for (Transform* c : children_) {
        if (c->watchedBelow_ != 0) c->reportChange();
    }
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // A loop in the parent chain would keep every walk up to the root from ending.
    if (parent && parent->isChildOf(*this)) {
        throw std::invalid_argument("cannot parent " + owner_.path() + " under its own descendant");
    }
    // Read before the re-parenting, because afterwards they would be derived from the new chain.
    Vec3 p = position();
    Quat r = rotation();
    Vec3 s = lossyScale();
    owner_.reparent(parent);
    if (worldPositionStays) {
        setPosition(p);
        setRotation(r);
        if (parent_) {
            Vec3 ps = parent_->lossyScale();
            // World scale 2 under a parent scale of 4 becomes 0.5 locally; under a parent scale
            // near zero the world value is taken as it is.
            auto div = [](float a, float b) { return std::abs(b) > 1e-9f ? a / b : a; };
            localScale_ = {div(s.x, ps.x), div(s.y, ps.y), div(s.z, ps.z)};
        } else {
            localScale_ = s;
        }
        // The scale was written directly, without its setter, so it needs a stamp of its own.
        touch(Touch::Reshape);
    }
}

}  // namespace sl
