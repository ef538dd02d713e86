/*
 * Creates, owns, moves and frees the objects of a scene, and looks up scenes by index or name.
 * objects_ holds the ownership in no order, with slot_ telling an object its place; roots_ lists
 * the objects without a parent. own() and release() keep the slots right, and adopt() and
 * freeDead() go through them. A template copy is built while not live, then placed under its
 * parent, and only then handed to the engine to go live.
 */
#include "platform/core/scene.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/heap_pages.h"
#include "platform/core/object.h"

namespace sl {

Scene::Scene(Engine& engine, std::string name, int buildIndex, bool live)
    : engine_(engine), name_(std::move(name)), buildIndex_(buildIndex), live_(live) {}

Scene::~Scene() = default;

SceneObject& Scene::createObject(std::string name, SceneObject* parent) {
    Scene& owner = parent ? parent->scene() : *this;
    // A child of an object still being built is not live either, even if its scene is.
    bool live = owner.live_ && (!parent || parent->isLive());
    SceneObject& o = owner.own(std::make_unique<SceneObject>(owner, std::move(name), live));
    if (parent) {
        o.transform_.attachTo(parent->transform());
        o.activeInHierarchy_ = parent->activeInHierarchy();
    } else {
        owner.roots_.push_back(&o);
    }
    return o;
}

SceneObject& Scene::instantiate(const TemplateRef& tmpl, Vec3 position, Quat rotation,
                                SceneObject* parent) {
    SceneObject& root = instantiate(tmpl, parent);
    root.transform().setPosition(position);
    root.transform().setRotation(rotation);
    return root;
}

SceneObject& Scene::instantiate(const TemplateRef& tmpl, SceneObject* parent) {
    if (!tmpl || !tmpl->build) throw MissingReference("instantiate: the template is empty");
    preferHugeHeapPages();  // a wave spawned in one frame grows the heap
    Scene& owner = parent ? parent->scene() : *this;
    SceneObject& root = owner.own(std::make_unique<SceneObject>(owner, tmpl->name, false));
    owner.roots_.push_back(&root);
    try {
        tmpl->build(root);
    } catch (...) {
        // A half-built copy never enters the scene.
        root.transform().setParent(nullptr, false);
        engine_.destroy(root);
        throw;
    }
    if (parent) root.transform().setParent(&parent->transform(), false);
    bool live = owner.live_ && (!parent || parent->isLive());
    if (live) engine_.goLive(root);
    return root;
}

SceneObject* Scene::find(std::string_view path) const {
    while (path.starts_with('/'))
        path.remove_prefix(1);
    if (path.empty()) return nullptr;
    auto slash = path.find('/');
    // "/A/B/C" gives first "A" and rest "B/C". The first root named "A" decides the result, even
    // when it has no such descendant.
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? "" : path.substr(slash + 1);
    for (SceneObject* r : roots_) {
        if (r->name() == first) return rest.empty() ? r : r->find(rest);
    }
    return nullptr;
}

void Scene::adopt(SceneObject& root) {
    if (root.scene_ == this) return;
    Scene& from = *root.scene_;
    std::vector<SceneObject*> tree;
    std::function<void(SceneObject&)> gather = [&](SceneObject& o) {
        tree.push_back(&o);
        for (Transform* c : o.transform().children())
            gather(c->object());
    };
    gather(root);
    for (SceneObject* o : tree) {
        if (o->scene_ != &from) continue;
        // Only the owning pointer moves; the object keeps its address, so transform links and
        // handles to it still hold.
        own(from.release(*o));
        o->scene_ = this;
    }
}

SceneObject& Scene::own(std::unique_ptr<SceneObject> object) {
    object->slot_ = objects_.size();
    objects_.push_back(std::move(object));
    return *objects_.back();
}

std::unique_ptr<SceneObject> Scene::release(SceneObject& object) {
    const std::size_t slot = object.slot_;
    std::unique_ptr<SceneObject> owned = std::move(objects_[slot]);
    // The last object fills the gap: releasing slot 1 of 5 moves the object from slot 4 there and
    // renumbers it. When the released object is itself the last, its slot is already empty and
    // must not be dereferenced.
    if (slot + 1 != objects_.size()) {
        objects_[slot] = std::move(objects_.back());
        objects_[slot]->slot_ = slot;
    }
    objects_.pop_back();
    return owned;
}

void Scene::freeDead() {
    // Out of the list first: an object's end may not see the list half changed.
    std::vector<std::unique_ptr<SceneObject>> gone;
    gone.reserve(dead_.size());
    for (SceneObject* o : dead_)
        gone.push_back(release(*o));
    // The objects are destroyed when gone leaves scope, after both lists are settled.
    dead_.clear();
}

void SceneList::add(int buildIndex, std::string name, SceneBuilder build) {
    entries_.push_back({buildIndex, std::move(name), std::move(build)});
}

// With duplicates the earliest entry wins. The result points into entries_, so do not keep it
// across an add(), which may reallocate.
const SceneList::Entry* SceneList::find(int buildIndex) const {
    for (auto& e : entries_) {
        if (e.buildIndex == buildIndex) return &e;
    }
    return nullptr;
}

const SceneList::Entry* SceneList::find(std::string_view name) const {
    for (auto& e : entries_) {
        if (e.name == name) return &e;
    }
    return nullptr;
}

}  // namespace sl
