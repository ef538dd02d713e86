#pragma once

// Inside the engine: one started routine and what it waits for.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/clock.h"
#include "platform/core/routine.h"

namespace sl {

class Component;
class Engine;

class RoutineTask {
public:
    enum class Wait { None, Scaled, Unscaled, Frame, Until };

    RoutineTask(Engine& engine, Component& owner, Routine root, std::string name,
                std::uint64_t sequence);

    // Runs the routine from where it waits up to its next wait or its end. Rethrows an
    // exception that escaped the routine (it is then finished).
    void resume();
    bool due(const Clock& clock) const;
    bool finished() const { return root_.done(); }

    Engine& engine;
    Component* owner;
    std::string name;
    std::uint64_t sequence;
    Routine::Handle current;
    Wait wait = Wait::None;
    double wakeAt = 0;
    std::int64_t suspendedFrame = 0;
    std::function<bool()> until;
    bool cancelled = false;
    bool running = false;

    static RoutineTask* of(Routine::Handle h) { return h.promise().task; }

private:
    Routine root_;
};

}  // namespace sl
