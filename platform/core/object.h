#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/transform.h"

namespace sl {

class Engine;
class Scene;

// An entity of a scene: name, tag, layer, active flag, transform and components. It is active
// in the hierarchy when it and all its ancestors are active.
class SceneObject : public Living {
public:
    SceneObject(Scene& scene, std::string name, bool live);
    ~SceneObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);  // 0..31, else std::out_of_range
    // Sets the layer of this object and every descendant.
    void setLayerRecursively(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }
    Engine& engine() const;
    // Part of a running scene (not a scene or template still being built).
    bool isLive() const { return live_; }
    bool isPendingDestroy() const { return pendingDestroy_; }

    SceneObject* parent() const;
    std::size_t childCount() const { return transform_.childCount(); }
    SceneObject& child(std::size_t index) const { return transform_.child(index).object(); }
    // Makes a child object (live when this one is).
    SceneObject& createChild(std::string name);
    // A descendant by relative path "a/b"; nullptr when absent.
    SceneObject* find(std::string_view path) const;
    // "/Root/Child/Grandchild"
    std::string path() const;
    int rootIndex() const;

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& c = *owned;
        attach(std::move(owned));
        return c;
    }
    template <class T>
    T* getComponent() const {
        for (auto& c : components_) {
            if (c->removed_) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        collect<T>(out, false, true);
        return out;
    }
    // Depth-first, this object first. Hidden objects are skipped unless includeInactive.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (Transform* c : transform_.children()) {
            if (T* t = c->object().getComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collect<T>(out, includeInactive, false);
        return out;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent()) {
            if (T* t = o->getComponent<T>()) return t;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Transform;
    friend class Engine;
    friend class Scene;

    template <class T>
    void collect(std::vector<T*>& out, bool includeInactive, bool selfOnly) const {
        if (!selfOnly && !includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_) {
            if (c->removed_) continue;
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        if (selfOnly) return;
        for (Transform* c : transform_.children())
            c->object().collect<T>(out, includeInactive, false);
    }
    void attach(std::unique_ptr<Component> component);
    void reparent(Transform* parent);
    void refreshActiveInHierarchy();

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool live_;
    bool pendingDestroy_ = false;
    double destroyAt_ = 0;
    std::size_t slot_ = 0;  // in its scene's list of objects
    // On a cache line of its own: see Transform.
    alignas(64) Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace sl
