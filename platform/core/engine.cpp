#include "platform/core/engine.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <typeinfo>

#include "platform/core/heap_pages.h"
#include "platform/core/log.h"
#include "platform/core/routine_task.h"

namespace sl {
namespace {

std::vector<Engine*>& liveEngines() {
    static std::vector<Engine*> engines;
    return engines;
}

void preorder(SceneObject& o, std::vector<SceneObject*>& out) {
    out.push_back(&o);
    for (Transform* c : o.transform().children())
        preorder(c->object(), out);
}

// Depth first in child order, this object before its children; a hidden object's subtree is
// left out whole (its flag already says whether an ancestor is hidden). Stops once `visit`
// returns true, and says whether it did.
template <class F>
bool walkShown(SceneObject& o, F& visit) {
    if (!o.activeInHierarchy()) return false;
    if (visit(o)) return true;
    for (Transform* c : o.transform().children()) {
        if (walkShown(c->object(), visit)) return true;
    }
    return false;
}

// The active scene's roots, then those kept across scenes: the order of Engine::roots().
template <class F>
void walkShown(const Scene& active, const Scene& persistent, F&& visit) {
    for (const Scene* scene : {&active, &persistent}) {
        for (SceneObject* root : scene->roots()) {
            if (walkShown(*root, visit)) return;
        }
    }
}

}  // namespace

Engine::Engine()
    : active_(std::make_unique<Scene>(*this, "", -1, true)),
      persistent_(std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1, true)) {
    preferHugeHeapPages();
    liveEngines().push_back(this);
}

Engine::~Engine() {
    CurrentScope scope(*this);
    pass_ = Pass::Cleanup;
    for (Scene* scene : {active_.get(), persistent_.get()}) {
        auto roots = scene->roots();
        for (SceneObject* r : roots)
            teardown(*r);
    }
    for (auto& t : routines_)
        t->cancelled = true;
    compact();
    routines_.clear();
    active_.reset();
    persistent_.reset();
    while (!services_.empty()) {
        // Out of the list first, so that a service made while another goes is kept safely.
        auto [slot, owned] = std::move(services_.back());
        services_.pop_back();
        owned.reset();
        bySlot_[slot] = nullptr;
    }
    std::erase(liveEngines(), this);
}

Engine* Engine::current() {
    if (running_) return running_;
    return liveEngines().empty() ? nullptr : liveEngines().back();
}

bool Engine::exists(const Engine* engine) {
    return engine &&
           std::find(liveEngines().begin(), liveEngines().end(), engine) != liveEngines().end();
}

std::size_t Engine::nextServiceSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

Engine& Engine::require() {
    if (Engine* e = current()) return *e;
    throw MissingReference("no engine is running");
}

// --- objects ---------------------------------------------------------------------------------

void Engine::destroy(SceneObject& object, float delaySeconds) {
    if (object.pendingDestroy_) return;
    double at = delaySeconds > 0 ? clock_.time + delaySeconds : -1.0;
    if (object.destroyAt_ == 0) destroyRequests_.push_back(&object);
    if (object.destroyAt_ == 0 || at < object.destroyAt_) object.destroyAt_ = at;
    destroyQueued_ = true;
}

void Engine::destroy(Component& component) {
    if (!component.pendingDestroy_) componentDestroys_.push_back(&component);
    component.pendingDestroy_ = true;
    destroyQueued_ = true;
}

void Engine::keepAcrossScenes(SceneObject& object) {
    SceneObject* root = &object;
    while (root->parent())
        root = root->parent();
    if (root->scene_ == persistent_.get()) return;
    std::erase(root->scene_->roots_, root);
    persistent_->adopt(*root);
    persistent_->roots_.push_back(root);
}

std::vector<SceneObject*> Engine::roots() const {
    std::vector<SceneObject*> out = active_->roots();
    out.insert(out.end(), persistent_->roots().begin(), persistent_->roots().end());
    return out;
}

SceneObject* Engine::find(std::string_view path) const {
    if (SceneObject* o = active_->find(path)) return o;
    return persistent_->find(path);
}

std::vector<SceneObject*> Engine::findObjectsWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    walkShown(*active_, *persistent_, [&](SceneObject& o) {
        if (o.tag() == tag) out.push_back(&o);
        return false;
    });
    return out;
}

SceneObject* Engine::findWithTag(std::string_view tag) const {
    SceneObject* first = nullptr;
    walkShown(*active_, *persistent_, [&](SceneObject& o) {
        if (o.tag() != tag) return false;
        first = &o;
        return true;
    });
    return first;
}

// --- lifecycle -------------------------------------------------------------------------------

void Engine::activate(Component& c) {
    if (c.removed_ || c.pendingDestroy_) return;
    if (!c.created_) {
        c.created_ = true;
        enlist(c);
        guard(&c, "created", [&] { c.created(); });
    }
    if (c.enabled_ && !c.live_ && c.object_->activeInHierarchy_ && !c.removed_) {
        c.live_ = true;
        if (!c.started_) awaitStart(c);
        if (c.parked_) rejoin(c);
        guard(&c, "enabled", [&] { c.enabled(); });
    }
}

// Live and not yet started: its firstFrame() is due, in creation order among those waiting. A
// component that is not live waits outside the list, so that the pass never looks at the
// crowd's disabled ones frame after frame.
void Engine::awaitStart(Component& c) {
    auto at = std::upper_bound(
        awaitingStart_.begin(), awaitingStart_.end(), c.creationSequence_,
        [](std::uint64_t sequence, const Component* x) { return sequence < x->creationSequence_; });
    awaitingStart_.insert(at, &c);
}

// Into the tick lists its class may tick in; creation order is the order of the lists.
void Engine::enlist(Component& c) {
    static_assert(Component::kFixedTick == tickBit(kFixedTicks) &&
                  Component::kFrameTick == tickBit(kFrameTicks) &&
                  Component::kLateTick == tickBit(kLateTicks));
    c.creationSequence_ = ++creationSequence_;
    if (auto known = idleByClass_.find(typeid(c)); known != idleByClass_.end())
        c.idleTicks_ |= known->second;
    for (int k = 0; k < kTickLists; ++k) {
        if (!(c.idleTicks_ & tickBit(k))) tickers_[k].push_back(&c);
    }
}

// Live again after a pass parked it: back into those lists at the next pass of each kind,
// but those it rests from.
void Engine::rejoin(Component& c) {
    if (auto known = idleByClass_.find(typeid(c)); known != idleByClass_.end())
        c.idleTicks_ |= known->second;
    const unsigned char back = c.parked_ & ~c.resting_;
    for (int k = 0; k < kTickLists; ++k) {
        if (!(back & tickBit(k))) continue;
        if (!(c.idleTicks_ & tickBit(k))) rejoining_[k].push_back(&c);
    }
    c.parked_ &= ~back;
}

// Woken from ticks a pass parked it for: back at the next pass of each kind. A pass of one of
// them under way calls it still, when it reaches its place.
void Engine::componentWoke(Component& c, unsigned char ticks) {
    if (!c.live_ || c.removed_) return;  // it rejoins when it is live again
    const unsigned char back = c.parked_ & ticks;
    if (!back) return;
    rejoin(c);
    if (passList_ < 0 || !(back & tickBit(passList_)) || c.creationSequence_ <= passAt_) return;
    if (c.idleTicks_ & tickBit(passList_)) return;
    auto at = std::upper_bound(
        wokenInPass_.begin(), wokenInPass_.end(), c.creationSequence_,
        [](std::uint64_t sequence, const Component* x) { return sequence < x->creationSequence_; });
    wokenInPass_.insert(at, &c);
}

// Each rejoining component goes back to its place by creation order: a binary search for
// each, then one copy of the list.
void Engine::mergeRejoining(TickList which) {
    std::vector<Component*>& back = rejoining_[which];
    if (back.empty()) return;
    const auto byCreation = [](const Component* a, const Component* b) {
        return a->creationSequence_ < b->creationSequence_;
    };
    std::sort(back.begin(), back.end(), byCreation);
    std::vector<Component*>& list = tickers_[which];
    std::vector<Component*> merged;
    merged.reserve(list.size() + back.size());
    auto from = list.begin();
    for (Component* c : back) {
        auto at = std::upper_bound(from, list.end(), c, byCreation);
        merged.insert(merged.end(), from, at);
        merged.push_back(c);
        from = at;
    }
    merged.insert(merged.end(), from, list.end());
    list.swap(merged);
    back.clear();
}

void Engine::deactivate(Component& c, bool endRoutines) {
    if (c.live_) {
        c.live_ = false;
        guard(&c, "disabled", [&] { c.disabled(); });
    }
    if (endRoutines) stopRoutines(c);
}

void Engine::componentAttached(Component& c) {
    if (c.object_->activeInHierarchy_) activate(c);
}

void Engine::componentEnabledChanged(Component& c) {
    if (c.enabled_) {
        if (c.object_->activeInHierarchy_) activate(c);
    } else {
        deactivate(c, false);
    }
}

void Engine::walkActivity(SceneObject& o) {
    SceneObject* p = o.parent();
    bool now = o.activeSelf_ && (!p || p->activeInHierarchy_);
    if (now == o.activeInHierarchy_) return;
    o.activeInHierarchy_ = now;
    if (o.live_) {
        for (std::size_t i = 0; i < o.components_.size(); ++i) {
            Component& c = *o.components_[i];
            if (now) {
                activate(c);
            } else {
                deactivate(c, true);
            }
        }
    }
    auto children = o.transform_.children();
    for (Transform* child : children)
        walkActivity(child->object());
}

void Engine::activityChanged(SceneObject& object) {
    walkActivity(object);
}

void Engine::goLive(SceneObject& root) {
    std::vector<SceneObject*> tree;
    preorder(root, tree);
    for (SceneObject* o : tree)
        o->live_ = true;
    std::function<void(SceneObject&)> start = [&](SceneObject& o) {
        SceneObject* p = o.parent();
        o.activeInHierarchy_ = o.activeSelf_ && (!p || p->activeInHierarchy_);
        if (!o.activeInHierarchy_) {
            o.refreshActiveInHierarchy();
            return;
        }
        for (std::size_t i = 0; i < o.components_.size(); ++i)
            activate(*o.components_[i]);
        auto children = o.transform_.children();
        for (Transform* c : children)
            start(c->object());
    };
    start(root);
}

void Engine::deliverTrigger(SceneObject& object, SceneObject& other, bool enter) {
    if (!object.live_ || !object.activeInHierarchy_ || object.pendingDestroy_) return;
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (!c.created_ || c.removed_) continue;
        if (enter) {
            guard(&c, "triggerEnter", [&] { c.triggerEnter(other); });
        } else {
            guard(&c, "triggerExit", [&] { c.triggerExit(other); });
        }
    }
}

// --- routines --------------------------------------------------------------------------------

RoutineTask* Engine::startRoutine(Component& owner, Routine routine, std::string name) {
    if (owner.removed_ || !owner.object_ || !owner.object_->activeInHierarchy_) {
        Log::warning("routine " + (name.empty() ? std::string("(unnamed)") : name) + " of " +
                     owner.typeName() + " not started: its object is hidden");
        return nullptr;
    }
    auto owned = std::make_unique<RoutineTask>(*this, owner, std::move(routine), std::move(name),
                                               ++routineSequence_);
    RoutineTask* task = owned.get();
    routines_.push_back(std::move(owned));
    guard(&owner, "routine", [&] { task->resume(); });
    if (task->finished()) task->cancelled = true;
    return task;
}

void Engine::stopRoutines(const Component& owner, std::string_view name) {
    for (auto& t : routines_) {
        if (t->owner == &owner && (name.empty() || t->name == name)) t->cancelled = true;
    }
}

int Engine::routineCount(const Component& owner) const {
    int n = 0;
    for (auto& t : routines_) {
        if (t->owner == &owner && !t->cancelled && !t->finished()) ++n;
    }
    return n;
}

// --- scenes ----------------------------------------------------------------------------------

std::shared_ptr<SceneLoad> Engine::beginLoad(const SceneList::Entry* entry, std::string_view what) {
    if (!entry) {
        Log::error("scene load: there is no scene " + std::string(what) + " in the scene list");
        return nullptr;
    }
    auto load = std::make_shared<SceneLoad>();
    load->buildIndex_ = entry->buildIndex;
    load->name_ = entry->name;
    load->build_ = entry->build;
    pendingLoad_ = load;
    return load;
}

std::shared_ptr<SceneLoad> Engine::loadScene(int buildIndex) {
    return beginLoad(scenes_.find(buildIndex), "with build index " + std::to_string(buildIndex));
}

std::shared_ptr<SceneLoad> Engine::loadScene(std::string_view name) {
    return beginLoad(scenes_.find(name), "named \"" + std::string(name) + "\"");
}

namespace {

std::unique_ptr<Scene> buildScene(Engine& engine, const SceneList::Entry& entry) {
    auto scene = std::make_unique<Scene>(engine, entry.name, entry.buildIndex, false);
    try {
        if (entry.build) entry.build(*scene);
    } catch (const std::exception& e) {
        Log::error("building scene \"" + entry.name + "\" failed: " + e.what());
    }
    return scene;
}

}  // namespace

bool Engine::loadSceneNow(int buildIndex) {
    const SceneList::Entry* entry = scenes_.find(buildIndex);
    if (!entry) {
        Log::error("scene load: there is no scene with build index " + std::to_string(buildIndex));
        return false;
    }
    if (pass_ != Pass::Idle) throw std::logic_error("loadSceneNow inside a frame; use loadScene");
    CurrentScope scope(*this);
    replaceScene(buildScene(*this, *entry));
    return true;
}

bool Engine::loadSceneNow(std::string_view name) {
    const SceneList::Entry* entry = scenes_.find(name);
    if (!entry) {
        Log::error("scene load: there is no scene named \"" + std::string(name) + "\"");
        return false;
    }
    return loadSceneNow(entry->buildIndex);
}

void Engine::advanceSceneLoad() {
    if (!pendingLoad_) return;
    std::shared_ptr<SceneLoad> load = pendingLoad_;
    if (load->step_ == 0) {
        SceneList::Entry entry{load->buildIndex_, load->name_, load->build_};
        load->staged_ = buildScene(*this, entry);
    }
    if (load->step_ < loadFrames_) {
        ++load->step_;
        load->progress_ = 0.9f * static_cast<float>(load->step_) / static_cast<float>(loadFrames_);
        return;
    }
    pendingLoad_.reset();
    replaceScene(std::move(load->staged_));
    load->progress_ = 1.0f;
    load->done_ = true;
}

void Engine::replaceScene(std::unique_ptr<Scene> next) {
    Pass was = pass_;
    pass_ = Pass::SceneSwitch;
    auto oldRoots = active_->roots();
    for (SceneObject* r : oldRoots)
        teardown(*r);
    compact();
    active_ = std::move(next);
    active_->live_ = true;
    auto roots = active_->roots();
    for (SceneObject* r : roots) {
        if (r->alive() && !r->live_) goLive(*r);
    }
    forEachService("sceneReplaced", [](Service& s) { s.sceneReplaced(); });
    pass_ = was;
}

// --- removal ---------------------------------------------------------------------------------

void Engine::teardown(SceneObject& root) {
    if (!root.alive()) return;
    ++removals_;
    std::vector<SceneObject*> tree;
    preorder(root, tree);
    for (SceneObject* o : tree)
        o->pendingDestroy_ = true;
    for (SceneObject* o : tree) {
        for (std::size_t i = 0; i < o->components_.size(); ++i)
            deactivate(*o->components_[i], true);
    }
    for (SceneObject* o : tree) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.created_ && !c.removed_) guard(&c, "destroyed", [&] { c.destroyed(); });
            stopRoutines(c);
        }
    }
    for (SceneObject* o : tree) {
        for (auto& c : o->components_) {
            c->removed_ = true;
            c->markDead();
            removedComponents_.push_back(c.get());
        }
        o->markDead();
        o->scene_->dead_.push_back(o);
    }
    if (root.parent()) {
        root.transform_.detachFromParent();
    } else {
        std::erase(root.scene_->roots_, &root);
    }
    needsCompact_ = true;
}

// Frees what was removed since the last compact, touching only that: the lists drop the
// removed components by address (a crowd's thousands of listed components are not read), and
// each dead object leaves its scene's list from its own slot.
void Engine::compact() {
    std::erase_if(routines_, [](auto& t) { return t->cancelled && !t->running; });
    if (!needsCompact_) return;
    needsCompact_ = false;
    // Requests for what goes now are void; what waits still waits.
    std::erase_if(destroyRequests_, [](SceneObject* o) { return !o->alive(); });
    std::erase_if(componentDestroys_, [](Component* c) { return c->removed_; });
    std::sort(removedComponents_.begin(), removedComponents_.end());
    auto removed = [this](Component* c) {
        return std::binary_search(removedComponents_.begin(), removedComponents_.end(), c);
    };
    for (auto* lists : {&tickers_, &rejoining_}) {
        for (auto& list : *lists)
            std::erase_if(list, removed);
    }
    std::erase_if(awaitingStart_, removed);
    removedComponents_.clear();
    for (SceneObject* o : thinned_) {
        if (o->alive()) std::erase_if(o->components_, [](auto& c) { return c->removed_; });
    }
    thinned_.clear();
    for (Scene* scene : {active_.get(), persistent_.get()}) {
        if (scene) scene->freeDead();
    }
}

void Engine::removeDestroyed(bool all) {
    if (!destroyQueued_ && !all) {
        compact();
        return;
    }
    destroyQueued_ = false;
    std::vector<SceneObject*> due;
    std::erase_if(destroyRequests_, [&](SceneObject* o) {
        if (!o->alive()) return true;
        if (all || o->destroyAt_ <= clock_.time + 1e-6) {
            due.push_back(o);
            return true;
        }
        destroyQueued_ = true;  // a delayed one is still waiting
        return false;
    });
    std::vector<Component*> dueComponents;
    dueComponents.swap(componentDestroys_);
    for (Component* c : dueComponents) {
        if (c->removed_) continue;
        deactivate(*c, true);
        if (c->created_) guard(c, "destroyed", [&] { c->destroyed(); });
        stopRoutines(*c);
        c->removed_ = true;
        c->markDead();
        ++removals_;
        removedComponents_.push_back(c);
        thinned_.push_back(c->object_);
        needsCompact_ = true;
    }
    for (SceneObject* o : due) {
        if (o->alive()) teardown(*o);  // a parent's teardown may have taken it already
    }
    compact();
}

// --- frame -----------------------------------------------------------------------------------

void Engine::firstFramePass() {
    pass_ = Pass::FirstFrame;
    for (std::size_t i = 0; i < awaitingStart_.size(); ++i) {
        Component* c = awaitingStart_[i];
        if (c->removed_ || c->started_ || !c->live_) continue;
        c->started_ = true;
        guard(c, "firstFrame", [&] { c->firstFrame(); });
    }
    std::erase_if(awaitingStart_,
                  [](Component* c) { return c->started_ || c->removed_ || !c->live_; });
}

// Removed components leave the lists in compact(), before any pass can see them; one destroyed
// during the pass is only marked and still ticks to the end of the frame. Components created
// during the pass are appended behind `count` and wait for their first frame; one made live
// again during the pass after a pass parked it waits for the next pass of this kind.
template <void (Component::*Call)(), Engine::TickList Which>
void Engine::tickPass(const char* name, Pass pass) {
    pass_ = pass;
    mergeRejoining(Which);
    constexpr unsigned char bit = tickBit(Which);
    std::vector<Component*>& list = tickers_[Which];
    const std::size_t count = list.size();
    std::size_t kept = 0;
    constexpr std::size_t kPrefetch = 4;
    passList_ = Which;
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];  // by index: a call may append to the list
        // The components lie apart in memory: fetch a few ahead while this one runs.
        if (i + kPrefetch < count) __builtin_prefetch(list[i + kPrefetch]);
        if (!wokenInPass_.empty()) tickWoken<Call, Which>(name, c->creationSequence_);
        if (!c->live_ || (c->resting_ & bit)) {
            c->parked_ |= bit;
            continue;
        }
        if (c->started_) {
            passAt_ = c->creationSequence_;
            guard(c, name, [c] { (c->*Call)(); });
            if (c->idleTicks_ & bit) {
                idleByClass_[typeid(*c)] |= bit;
                continue;
            }
            if (c->resting_ & bit) {
                c->parked_ |= bit;
                continue;
            }
        }
        list[kept++] = c;
    }
    if (!wokenInPass_.empty()) tickWoken<Call, Which>(name, UINT64_MAX);
    passList_ = -1;
    passAt_ = 0;
    if (kept != count) list.erase(list.begin() + kept, list.begin() + count);
}

// The woken that come before `before` in creation order, called in turn. Each is in its list
// again from the next pass; one that went back to rest there is parked again by that pass.
template <void (Component::*Call)(), Engine::TickList Which>
void Engine::tickWoken(const char* name, std::uint64_t before) {
    constexpr unsigned char bit = tickBit(Which);
    while (!wokenInPass_.empty() && wokenInPass_.front()->creationSequence_ < before) {
        Component* c = wokenInPass_.front();
        wokenInPass_.erase(wokenInPass_.begin());
        if (!c->live_ || !c->started_ || (c->resting_ & bit)) continue;
        passAt_ = c->creationSequence_;
        guard(c, name, [c] { (c->*Call)(); });
    }
}

// By index: a service may be added during a pass (a trigger report that spawns the first
// enemy of a scene registers the enemy roster), and the new one joins the pass.
void Engine::forEachService(const char* pass, const std::function<void(Service&)>& call) {
    for (std::size_t i = 0; i < services_.size(); ++i) {
        Service& service = *services_[i].second;
        guard(nullptr, pass, [&] { call(service); });
    }
}

void Engine::fixedSteps() {
    const float step = clock_.fixedDeltaTime;
    if (step <= 0) return;
    fixedAccumulator_ += clock_.deltaTime;
    constexpr int kMaxSteps = 8;
    int steps = 0;
    clock_.inFixedStep = true;
    while (fixedAccumulator_ + 1e-7 >= step && steps < kMaxSteps) {
        tickPass<&Component::fixedTick, kFixedTicks>("fixedTick", Pass::Fixed);
        forEachService("fixedStep", [step](Service& s) { s.fixedStep(step); });
        fixedAccumulator_ -= step;
        ++steps;
    }
    if (steps == kMaxSteps) fixedAccumulator_ = 0;  // too far behind: let the rest go
    clock_.inFixedStep = false;
}

void Engine::routinePass() {
    pass_ = Pass::Routines;
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineTask* task = routines_[i].get();
        if (!task->due(clock_)) continue;
        guard(task->owner, "routine", [&] { task->resume(); });
        if (task->finished()) task->cancelled = true;
    }
    std::erase_if(routines_, [](auto& t) { return t->cancelled && !t->running; });
}

void Engine::frame(float unscaledDeltaTime) {
    CurrentScope scope(*this);
    preferHugeHeapPages();  // for what the heap grew by
    // By index: a service's frameStart may make another service.
    for (std::size_t i = 0; i < services_.size(); ++i) {
        Service* s = services_[i].second.get();
        guard(nullptr, "frameStart", [&] { s->frameStart(unscaledDeltaTime); });
    }
    if (unscaledDeltaTime < 0) unscaledDeltaTime = 0;
    clock_.unscaledDeltaTime = unscaledDeltaTime;
    clock_.deltaTime = std::min(unscaledDeltaTime, clock_.maximumDeltaTime) * clock_.timeScale;
    clock_.time += clock_.deltaTime;
    clock_.unscaledTime += unscaledDeltaTime;
    ++clock_.frameCount;

    pass_ = Pass::SceneSwitch;
    advanceSceneLoad();
    firstFramePass();
    fixedSteps();
    tickPass<&Component::frameTick, kFrameTicks>("frameTick", Pass::Tick);
    routinePass();
    tickPass<&Component::lateTick, kLateTicks>("lateTick", Pass::Late);
    forEachService("lateFrame", [](Service& s) { s.lateFrame(); });
    pass_ = Pass::Draw;
    forEachService("draw", [](Service& s) { s.draw(); });
    pass_ = Pass::Cleanup;
    removeDestroyed(false);
    pass_ = Pass::Idle;
}

void Engine::runFrames(int count, float unscaledDeltaTime) {
    for (int i = 0; i < count; ++i)
        frame(unscaledDeltaTime);
}

void Engine::reportError(const Component* component, const char* call, const std::string& what) {
    ++errorCount_;
    std::string where = component ? component->typeName() + "." + call + " on " +
                                        (component->object_ ? component->object_->path() : "?")
                                  : std::string("engine ") + call;
    if (reportedErrors_.insert(where).second) Log::error(where + ": " + what);
}

}  // namespace sl
