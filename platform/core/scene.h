#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/template.h"

namespace sl {

class Engine;
class SceneObject;

// The objects of one loaded scene. Objects are owned here; the tree lives in the transforms.
class Scene {
public:
    Scene(Engine& engine, std::string name, int buildIndex, bool live);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    Engine& engine() const { return engine_; }
    bool isLive() const { return live_; }

    // A new root object (or a child of `parent`).
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    // Builds a copy of the template at a position and rotation, optionally under a parent
    // (then the pose is in world space). Throws MissingReference for an empty template.
    SceneObject& instantiate(const TemplateRef& tmpl, Vec3 position, Quat rotation,
                             SceneObject* parent = nullptr);
    // At the template's own local pose under `parent` (or at the origin).
    SceneObject& instantiate(const TemplateRef& tmpl, SceneObject* parent = nullptr);

    const std::vector<SceneObject*>& roots() const { return roots_; }
    // "/A/B": the first match in child order.
    SceneObject* find(std::string_view path) const;
    std::size_t objectCount() const { return objects_.size(); }

private:
    friend class Engine;
    friend class SceneObject;

    // Takes over ownership of a detached object's tree from its scene (not into the roots).
    void adopt(SceneObject& root);
    // Owns a new object, or gives one up: each knows its slot in the list.
    SceneObject& own(std::unique_ptr<SceneObject> object);
    std::unique_ptr<SceneObject> release(SceneObject& object);
    // Frees the objects torn down since the last time.
    void freeDead();

    Engine& engine_;
    std::string name_;
    int buildIndex_;
    bool live_;
    std::vector<std::unique_ptr<SceneObject>> objects_;  // in no order
    std::vector<SceneObject*> roots_;
    std::vector<SceneObject*> dead_;  // torn down, freed by the engine's next compact
};

using SceneBuilder = std::function<void(Scene&)>;

// The scenes the game ships, by build index and by name.
class SceneList {
public:
    struct Entry {
        int buildIndex;
        std::string name;
        SceneBuilder build;
    };
    void add(int buildIndex, std::string name, SceneBuilder build);
    const Entry* find(int buildIndex) const;
    const Entry* find(std::string_view name) const;
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

// An asynchronous scene load. Progress runs from 0 to 0.9 while the scene is built, then the
// new scene replaces the old one at the start of a frame and the load is done (progress 1).
class SceneLoad {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    int buildIndex() const { return buildIndex_; }
    const std::string& sceneName() const { return name_; }

private:
    friend class Engine;
    int buildIndex_ = -1;
    std::string name_;
    float progress_ = 0;
    bool done_ = false;
    int step_ = 0;
    std::unique_ptr<Scene> staged_;
    SceneBuilder build_;
};

}  // namespace sl
