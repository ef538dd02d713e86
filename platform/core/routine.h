#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <utility>

namespace sl {

class Component;
class RoutineTask;

// A timed routine: a coroutine owned by a component that waits in scaled seconds or frames.
//
//     Routine Completed() {
//         co_await wait(3.0f);
//         director->complete();
//     }
//
// It ends when it returns, when its component's object is deactivated or destroyed, or when
// its scene is replaced. A routine may co_await another Routine: the child runs at once and
// the parent goes on when the child has finished.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineTask* task = nullptr;
        std::coroutine_handle<promise_type> continuation;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() { destroy(); }

    bool done() const { return !handle_ || handle_.done(); }
    Handle handle() const { return handle_; }

    // Awaiting a child: it runs at once and the parent suspends only if the child is waiting.
    // A bool await_suspend keeps long chains off the stack (no reliance on tail calls).
    bool await_ready() const noexcept { return done(); }
    bool await_suspend(Handle parent);
    void await_resume();

private:
    void destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Awaiters. Each has a user-provided constructor (see the toolchain notes on g++ 12).
struct WaitSeconds {
    explicit WaitSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
    float seconds;
};

struct WaitUnscaledSeconds {
    explicit WaitUnscaledSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
    float seconds;
};

struct NextFrame {
    NextFrame() {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

struct WaitUntil {
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
    std::function<bool()> condition;
};

// Scaled seconds: stand still while the time scale is 0.
inline WaitSeconds wait(float seconds) {
    return WaitSeconds(seconds);
}
inline WaitUnscaledSeconds waitUnscaled(float seconds) {
    return WaitUnscaledSeconds(seconds);
}
inline NextFrame nextFrame() {
    return NextFrame();
}
inline WaitUntil waitUntil(std::function<bool()> condition) {
    return WaitUntil(std::move(condition));
}

}  // namespace sl
