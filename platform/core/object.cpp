/*
 * Keeps scene objects consistent as they change place in the tree, active state, layer and
 * components. The tree itself lives in the transforms, while a scene lists its parentless objects
 * in roots_, so a move has to update both. Activity is cached per object and flows from parent to
 * child. Activity changes and new components on a live object are reported to the engine; an
 * object still being built refreshes its own flags.
 */
#include "platform/core/object.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace sl {

SceneObject::SceneObject(Scene& scene, std::string name, bool live)
    : scene_(&scene), name_(std::move(name)), live_(live), transform_(*this) {}

SceneObject::~SceneObject() = default;

Engine& SceneObject::engine() const {
    return scene_->engine();
}

void SceneObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        throw std::out_of_range("layer " + std::to_string(layer) + " is outside 0..31 on " +
                                path());
    }
    layer_ = layer;
}

void SceneObject::setLayerRecursively(int layer) {
    // The range check comes first, so a bad layer throws before anything in the tree has changed.
    setLayer(layer);
    for (Transform* c : transform_.children())
        c->object().setLayerRecursively(layer);
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (live_) {
        engine().activityChanged(*this);
    } else {
        refreshActiveInHierarchy();
    }
}

void SceneObject::refreshActiveInHierarchy() {
    SceneObject* p = parent();
    // Reads the parent's cached flag, so the parent must be up to date first; hence the recursion
    // goes downwards. Under an inactive parent, a child whose own flag is true still gets false.
    activeInHierarchy_ = activeSelf_ && (!p || p->activeInHierarchy_);
    for (Transform* c : transform_.children())
        c->object().refreshActiveInHierarchy();
}

SceneObject* SceneObject::parent() const {
    return transform_.parent() ? &transform_.parent()->object() : nullptr;
}

SceneObject& SceneObject::createChild(std::string name) {
    return scene_->createObject(std::move(name), this);
}

SceneObject* SceneObject::find(std::string_view path) const {
    Transform* t = transform_.find(path);
    return t ? &t->object() : nullptr;
}

std::string SceneObject::path() const {
    std::vector<const SceneObject*> chain;
    for (const SceneObject* o = this; o; o = o->parent())
        chain.push_back(o);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        out += "/" + (*it)->name_;
    return out;
}

int SceneObject::rootIndex() const {
    auto& roots = scene_->roots_;
    auto it = std::find(roots.begin(), roots.end(), this);
    return it == roots.end() ? -1 : static_cast<int>(it - roots.begin());
}

void SceneObject::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    // Owner and engine are filled in before the engine hears of the component.
    c.object_ = this;
    c.engine_ = &engine();
    components_.push_back(std::move(component));
    if (live_) engine().componentAttached(c);
}

void SceneObject::reparent(Transform* newParent) {
    if (!transform_.parent()) std::erase(scene_->roots_, this);
    transform_.detachFromParent();
    if (newParent) {
        SceneObject& p = newParent->object();
        // adopt() leaves both root lists alone; the old entry went above, while scene_ still named
        // the old scene.
        if (p.scene_ != scene_) p.scene_->adopt(*this);
        transform_.attachTo(*newParent);
    } else {
        scene_->roots_.push_back(this);
    }
    if (live_) {
        engine().activityChanged(*this);
    } else {
        refreshActiveInHierarchy();
    }
}

}  // namespace sl
