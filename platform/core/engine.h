#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/service.h"
#include "platform/core/template.h"

namespace sl {

class RoutineTask;

// The engine: the loaded scene, the objects that survive scene changes, the clock, the random
// numbers, the timed routines, the services and the frame loop.
//
// One frame, in this order:
//   1. finish a scene load whose loading is done (the old scene and its routines end);
//   2. first-frame pass, in creation order (components made active here start here too);
//   3. fixed steps: components' fixedTick(), then the services (physics, trigger reports);
//   4. frame-tick pass, in creation order;
//   5. timed routines whose wait is over, in the order they were started;
//   6. late pass; then the services' lateFrame();
//   7. draw (services);
//   8. objects destroyed during the frame are removed, with their children.
// A component created during a frame tick starts in the next frame.
//
// The store, input, audio, haptics, the kit's hooks and the analytics client are services of
// one engine, and the clock and the random numbers are its members, so two engines in one
// process share none of them. The static shorthands (Store::current(), Time::setTimeScale,
// Input::actions(), Random::global(), ...) forward to the current engine, see current().
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine the static shorthands act on (main thread only): the engine whose work is
    // running — its frame, a scene load, its own teardown, or any call it makes into a
    // component (created(), a frame tick, a timed routine, a button handler) — so a component
    // always reaches its own engine; outside all of those, the engine most recently made that
    // still exists. nullptr when there is none.
    static Engine* current();
    // As current(), but throws MissingReference when there is none.
    static Engine& require();
    // Whether `engine` is one that still exists (for holders that may outlive it).
    static bool exists(const Engine* engine);

    // While one lives, `engine` is the current engine (nested scopes restore the outer one).
    class CurrentScope {
    public:
        explicit CurrentScope(Engine& engine) : outer_(running_) { running_ = &engine; }
        ~CurrentScope() { running_ = outer_; }
        CurrentScope(const CurrentScope&) = delete;
        CurrentScope& operator=(const CurrentScope&) = delete;

    private:
        Engine* outer_;
    };

    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    // This engine's generator: one seed, one game.
    Random& random() { return random_; }

    // --- objects -----------------------------------------------------------------------------
    Scene& activeScene() { return *active_; }
    const std::string& activeSceneName() const { return active_->name(); }
    int activeSceneIndex() const { return active_->buildIndex(); }

    SceneObject& createObject(std::string name, SceneObject* parent = nullptr) {
        return active_->createObject(std::move(name), parent);
    }
    SceneObject& instantiate(const TemplateRef& tmpl, Vec3 position, Quat rotation,
                             SceneObject* parent = nullptr) {
        return active_->instantiate(tmpl, position, rotation, parent);
    }
    SceneObject& instantiate(const TemplateRef& tmpl, SceneObject* parent = nullptr) {
        return active_->instantiate(tmpl, parent);
    }
    // Marks the object (with its children) for removal at the end of the frame, or after
    // `delaySeconds` of scaled time.
    void destroy(SceneObject& object, float delaySeconds = 0);
    void destroy(Component& component);
    // The object's whole tree survives scene changes.
    void keepAcrossScenes(SceneObject& object);

    // Roots of the active scene, then those kept across scenes.
    std::vector<SceneObject*> roots() const;
    // "/A/B/C": names from the scene root; the first match in child order wins.
    SceneObject* find(std::string_view path) const;
    // Active objects with the tag, in tree order.
    std::vector<SceneObject*> findObjectsWithTag(std::string_view tag) const;
    SceneObject* findWithTag(std::string_view tag) const;

    template <class T>
    T* findComponent(bool includeInactive = false) const {
        for (SceneObject* root : roots()) {
            if (T* t = root->getComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> findComponents(bool includeInactive = false) const {
        std::vector<T*> out;
        for (SceneObject* root : roots()) {
            auto part = root->getComponentsInChildren<T>(includeInactive);
            out.insert(out.end(), part.begin(), part.end());
        }
        return out;
    }

    TemplateLibrary& templates() { return templates_; }

    // --- scenes ------------------------------------------------------------------------------
    SceneList& scenes() { return scenes_; }
    // Starts an asynchronous load; nullptr (and a logged error) for an unknown scene.
    std::shared_ptr<SceneLoad> loadScene(int buildIndex);
    std::shared_ptr<SceneLoad> loadScene(std::string_view name);
    // Loads at once (the start-up scene, tests): the old scene ends and the new one is live
    // before this returns. Returns false for an unknown scene.
    bool loadSceneNow(int buildIndex);
    bool loadSceneNow(std::string_view name);
    const std::shared_ptr<SceneLoad>& pendingLoad() const { return pendingLoad_; }
    // Frames a load spends building before the switch (at least 1).
    void setLoadFrames(int frames) { loadFrames_ = frames < 1 ? 1 : frames; }

    // Counts the scene objects and components removed so far. While it reads as before, every
    // object or component alive when it was read is still alive: a component that ticks every
    // frame may keep plain pointers to its parts and check its handles only when it changed.
    std::uint64_t removals() const { return removals_; }

    // --- frame -------------------------------------------------------------------------------
    void frame(float unscaledDeltaTime);
    void runFrames(int count, float unscaledDeltaTime);
    // Whether the current call is inside the given pass (for tests and diagnostics).
    enum class Pass { Idle, SceneSwitch, FirstFrame, Fixed, Tick, Routines, Late, Draw, Cleanup };
    Pass pass() const { return pass_; }

    // --- services ----------------------------------------------------------------------------
    // This engine's T, made on first use as T(Engine&). A lookup is one index: the store and
    // the input are read by many components every frame.
    template <class T>
    T& service() {
        if (T* s = findService<T>()) return *s;
        const std::size_t slot = serviceSlot<T>();
        auto owned = std::make_unique<T>(*this);
        T& s = *owned;
        if (bySlot_.size() <= slot) bySlot_.resize(slot + 1, nullptr);
        bySlot_[slot] = &s;
        services_.emplace_back(slot, std::move(owned));
        return s;
    }
    template <class T>
    T* findService() const {
        const std::size_t slot = serviceSlot<T>();
        return slot < bySlot_.size() ? static_cast<T*>(bySlot_[slot]) : nullptr;
    }

    // --- errors ------------------------------------------------------------------------------
    // Runs `f` as a call of `component`; an exception ends the call and is logged once per
    // component class, object path and call. Returns whether `f` finished.
    template <class F>
    bool guard(const Component* component, const char* call, F&& f) {
        CurrentScope scope(*this);
        try {
            f();
            return true;
        } catch (const std::exception& e) {
            reportError(component, call, e.what());
        } catch (...) {
            reportError(component, call, "unknown error");
        }
        return false;
    }
    void reportError(const Component* component, const char* call, const std::string& what);
    std::size_t errorCount() const { return errorCount_; }

    // --- used by scene objects, components and routines --------------------------------------
    void componentAttached(Component& c);
    void activityChanged(SceneObject& object);
    void componentEnabledChanged(Component& c);
    void componentWoke(Component& c, unsigned char ticks);
    void goLive(SceneObject& root);
    RoutineTask* startRoutine(Component& owner, Routine routine, std::string name);
    void stopRoutines(const Component& owner, std::string_view name = {});
    int routineCount(const Component& owner) const;
    void deliverTrigger(SceneObject& object, SceneObject& other, bool enter);

private:
    template <class T>
    static std::size_t serviceSlot() {
        static const std::size_t slot = nextServiceSlot();
        return slot;
    }
    static std::size_t nextServiceSlot();

    inline static Engine* running_ = nullptr;  // see current()

    void activate(Component& c);
    void deactivate(Component& c, bool endRoutines);
    void walkActivity(SceneObject& object);
    void firstFramePass();
    void fixedSteps();
    void forEachService(const char* pass, const std::function<void(Service&)>& call);
    // The three tick passes, each over its own list of the components that may tick in it.
    enum TickList { kFixedTicks, kFrameTicks, kLateTicks, kTickLists };
    static constexpr unsigned char tickBit(int list) {
        return static_cast<unsigned char>(1 << list);
    }
    template <void (Component::*Call)(), TickList Which>
    void tickPass(const char* name, Pass pass);
    void enlist(Component& c);
    void rejoin(Component& c);
    void mergeRejoining(TickList which);
    template <void (Component::*Call)(), TickList Which>
    void tickWoken(const char* name, std::uint64_t before);
    void routinePass();
    void advanceSceneLoad();
    void replaceScene(std::unique_ptr<Scene> next);
    void removeDestroyed(bool all);
    void teardown(SceneObject& object);
    void compact();
    void awaitStart(Component& c);
    std::shared_ptr<SceneLoad> beginLoad(const SceneList::Entry* entry, std::string_view what);

    Clock clock_;
    Random random_;
    double fixedAccumulator_ = 0;
    Pass pass_ = Pass::Idle;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    SceneList scenes_;
    TemplateLibrary templates_;
    std::shared_ptr<SceneLoad> pendingLoad_;
    int loadFrames_ = 4;

    // Per tick pass, in creation order, the live components that may tick in it. A component
    // leaves a list when a call lands in Component's own tick (and its whole class stops being
    // enlisted for that tick), when a pass finds it not live or resting (parked until it is
    // live and awake again: then it waits in `rejoining_` for the next pass of that kind) and
    // when it is removed. So a pass walks only what it calls: most of a crowd's components never
    // tick.
    std::array<std::vector<Component*>, kTickLists> tickers_;
    std::array<std::vector<Component*>, kTickLists> rejoining_;
    // The tick pass under way, the creation sequence of the component it is at, and those woken
    // during it that come later (by creation order): each is called when the pass reaches its
    // place, and back in the list from the next pass.
    int passList_ = -1;
    std::uint64_t passAt_ = 0;
    std::vector<Component*> wokenInPass_;
    std::unordered_map<std::type_index, unsigned char> idleByClass_;  // Component::idleTicks_
    std::uint64_t creationSequence_ = 0;
    std::uint64_t removals_ = 0;
    std::vector<Component*> awaitingStart_;  // live, firstFrame() not yet run (see awaitStart)
    // What is due to go: objects with a time to go (destroyAt_), components asked to go.
    std::vector<SceneObject*> destroyRequests_;
    std::vector<Component*> componentDestroys_;
    // Removed since the last compact: the components, and the live objects that lost some.
    std::vector<Component*> removedComponents_;
    std::vector<SceneObject*> thinned_;
    bool needsCompact_ = false;
    std::vector<std::unique_ptr<RoutineTask>> routines_;
    std::uint64_t routineSequence_ = 0;
    bool destroyQueued_ = false;

    std::vector<std::pair<std::size_t, std::unique_ptr<Service>>> services_;  // creation order
    std::vector<Service*> bySlot_;                                            // by serviceSlot<T>()
    std::set<std::string> reportedErrors_;
    std::size_t errorCount_ = 0;
};

}  // namespace sl
