/*
 * Runs nested coroutines for a task and decides when a waiting one may go on. Awaiting a child
 * links it to its parent and starts it; a wait inside it notes the innermost handle, the kind of
 * wait and the wake time in the RoutineTask. due() compares those notes with the clock, and
 * resume() continues the innermost coroutine, then climbs to its parent when it finishes.
 */
#include "platform/core/routine.h"

#include "platform/core/engine.h"
#include "platform/core/routine_task.h"

namespace sl {

bool Routine::await_suspend(Handle parent) {
    RoutineTask* task = parent.promise().task;
    // Set before the child runs, because its first wait finds the task through its own promise.
    handle_.promise().task = task;
    handle_.promise().continuation = parent;
    if (task) task->current = handle_;
    handle_.resume();
    if (handle_.done()) {
        if (task) task->current = parent;
        return false;  // the child finished without waiting: the parent goes straight on
    }
    return true;
}

void Routine::await_resume() {
    if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
}

namespace {

void suspendOn(Routine::Handle h, RoutineTask::Wait wait, double wakeAt) {
    RoutineTask* task = RoutineTask::of(h);
    if (!task) return;
    const Clock& clock = task->engine.clock();
    task->current = h;
    task->wait = wait;
    task->wakeAt = wakeAt;
    task->suspendedFrame = clock.frameCount;
}

}  // namespace

void WaitSeconds::await_suspend(Routine::Handle h) {
    RoutineTask* task = RoutineTask::of(h);
    double now = task ? task->engine.clock().time : 0;
    // Started at time 10 with 3 seconds, this wakes once the scaled clock reaches 13, in a later
    // frame.
    suspendOn(h, RoutineTask::Wait::Scaled, now + seconds);
}

void WaitUnscaledSeconds::await_suspend(Routine::Handle h) {
    RoutineTask* task = RoutineTask::of(h);
    double now = task ? task->engine.clock().unscaledTime : 0;
    suspendOn(h, RoutineTask::Wait::Unscaled, now + seconds);
}

void NextFrame::await_suspend(Routine::Handle h) {
    suspendOn(h, RoutineTask::Wait::Frame, 0);
}

void WaitUntil::await_suspend(Routine::Handle h) {
    suspendOn(h, RoutineTask::Wait::Until, 0);
    // due() tests this copy; await_ready() has already let a true condition through without
    // suspending.
    if (RoutineTask* task = RoutineTask::of(h)) task->until = condition;
}

RoutineTask::RoutineTask(Engine& e, Component& o, Routine root, std::string n, std::uint64_t seq)
    : engine(e), owner(&o), name(std::move(n)), sequence(seq), root_(std::move(root)) {
    current = root_.handle();
    if (current) current.promise().task = this;
}

bool RoutineTask::due(const Clock& clock) const {
    if (cancelled || finished()) return false;
    if (clock.frameCount <= suspendedFrame) return false;  // never twice in one frame
    // A little slack so that float frame times add up to the wait they were meant to.
    constexpr double kSlack = 1e-6;
    switch (wait) {
        case Wait::None:
            return true;
        case Wait::Scaled:
            return clock.time + kSlack >= wakeAt;
        case Wait::Unscaled:
            return clock.unscaledTime + kSlack >= wakeAt;
        case Wait::Frame:
            return true;
        case Wait::Until:
            return !until || until();
    }
    return false;
}

void RoutineTask::resume() {
    running = true;
    // Clears the flag when an exception leaves this method too.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{running};
    while (current && !cancelled) {
        Routine::Handle h = current;
        wait = Wait::None;
        h.resume();
        if (!h.done()) return;  // waiting again
        // A child that had waited returns to its parent here: if the root awaits A and A finishes,
        // the root goes on within this same call.
        Routine::Handle parent = h.promise().continuation;
        if (!parent) {
            // Cleared before the rethrow, so a failed routine leaves no handle to resume.
            current = {};
            if (h.promise().error) std::rethrow_exception(h.promise().error);
            return;
        }
        current = parent;  // the parent picks up the child's result (or error) and goes on
    }
}

}  // namespace sl
