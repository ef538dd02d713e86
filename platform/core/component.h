#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace sl {

class Engine;
class SceneObject;
class Transform;

// Game logic lives in components attached to scene objects. The engine calls, on the main
// thread:
//
//   created()       once, when the object is first active in the hierarchy (for an object
//                   built hidden: when it is first shown), before enabled();
//   enabled()       each time the component becomes enabled and active in the hierarchy;
//   disabled()      each time it stops being so (and before destroyed());
//   firstFrame()    once, in the first-frame pass before its first frameTick();
//   fixedTick()     every fixed step, before the physics step;
//   frameTick()     every frame, in creation order;
//   lateTick()      every frame, after the frame ticks and the timed routines;
//   triggerEnter() / triggerExit()  when a body enters or leaves a trigger volume on the
//                   object (only while the object is active);
//   destroyed()     once, when the component or its object is removed.
//
// A hidden object's components get no ticks and no trigger reports. An exception thrown from
// any of these calls (a missing reference, an index out of range) is caught by the engine,
// logged once per place, and ends only that call.
// Components start on a cache line: the engine's tick reads the base's line, the tick
// itself its class's fields on the lines after.
class alignas(64) Component : public Living {
public:
    Component() = default;
    ~Component() override;

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    Engine& engine() const { return *engine_; }

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, created, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;
    bool hasStarted() const { return started_; }

    // The class name, for logs and the console.
    std::string typeName() const;

    // Timed routines owned by this component. The routine runs at once up to its first wait.
    void startRoutine(Routine routine, std::string name = {});
    // Named routines are registered once and started by name.
    void registerRoutine(std::string name, std::function<Routine()> factory);
    void startRoutine(std::string_view name);
    void stopRoutine(std::string_view name);
    void stopAllRoutines();
    int runningRoutines() const;

protected:
    virtual void created() {}
    virtual void enabled() {}
    virtual void disabled() {}
    virtual void firstFrame() {}
    // The base ticks mark the component's class: a class that does not override one is never
    // called for it again (a crowd is tens of thousands of components, most with no tick).
    virtual void fixedTick() { idleTicks_ |= kFixedTick; }
    virtual void frameTick() { idleTicks_ |= kFrameTick; }
    virtual void lateTick() { idleTicks_ |= kLateTick; }
    virtual void triggerEnter(SceneObject& /*other*/) {}
    virtual void triggerExit(SceneObject& /*other*/) {}
    virtual void destroyed() {}

    // A tick with nothing to do may rest: its pass then neither calls the component nor reads
    // it until it wakes. Woken during a pass of that tick, a component that comes later in
    // creation order than the one running is called in that pass, as if it had never rested.
    // So a tick may rest only in a state where a call would change nothing, and it wakes
    // wherever that state is left.
    static constexpr unsigned char kFixedTick = 1, kFrameTick = 2, kLateTick = 4;
    void rest(unsigned char ticks) { resting_ |= ticks; }
    void wake(unsigned char ticks);

private:
    friend class SceneObject;
    friend class Engine;
    friend class Scene;

    SceneObject* object_ = nullptr;
    Engine* engine_ = nullptr;  // its object's, kept here: a tick asks for it often
    bool enabled_ = true;       // the component's own flag
    bool created_ = false;      // created() has run
    bool live_ = false;         // enabled() is in effect (paired with disabled())
    bool started_ = false;      // firstFrame() has run
    bool pendingDestroy_ = false;
    bool removed_ = false;
    // Bits by tick (kFixedTick, kFrameTick, kLateTick), as the engine's tick lists.
    unsigned char idleTicks_ = 0;  // the ticks this component's class leaves as no-ops
    // The tick lists a pass took it out of, while it was not live or resting; and the ticks it
    // rests from. Three bits each, so that the base stays one line.
    unsigned char parked_ : 3 = 0;
    unsigned char resting_ : 3 = 0;
    std::uint64_t creationSequence_ = 0;  // the engine's tick lists are sorted by it
    // Few components name routines: the table is made by the first, and the base stays one
    // cache line, ahead of the fields a subclass ticks with.
    using RoutineTable = std::unordered_map<std::string, std::function<Routine()>>;
    std::unique_ptr<RoutineTable> namedRoutines_;
};

}  // namespace sl
