#pragma once

#include <exception>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/event.h"
#include "platform/core/service.h"
#include "platform/ui/button.h"
#include "platform/ui/handler_table.h"
#include "platform/ui/slider.h"

namespace sl {

// Scenes wire buttons, sliders and completion events to component handlers the way an editor
// would: a handler with no argument, or with one argument fixed in the binding
// (`WeaponSwitch::SelectLevel(int)` bound with 3). Bindings are weak on their target: once the
// target is destroyed the binding is skipped and dropped.

// The handlers an engine's scenes have bound, each once, with the class of its target: what
// the handler table is held to.
class BoundHandlers : public Service {
public:
    struct Entry {
        HandlerKey key;
        std::string targetClass;  // as the code names it: "game::WeaponSwitch"
    };
    explicit BoundHandlers(Engine&) {}
    void note(const HandlerKey& key, std::string targetClass);
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

namespace binding_detail {

// A handler that throws is logged against its component, and the event's other listeners
// still run. False when it threw; the error's text goes to `error` when given.
template <class T, class F>
bool callGuarded(T& target, F&& f, std::string* error = nullptr) {
    if constexpr (std::is_base_of_v<Component, T>) {
        return target.engine().guard(&target, "handler", [&] {
            try {
                f();
            } catch (const std::exception& e) {
                if (error) *error = e.what();
                throw;
            } catch (...) {
                if (error) *error = "unknown error";
                throw;
            }
        });
    } else {
        f();
        return true;
    }
}

template <class T, class P>
void noteBinding(T& target, P handler) {
    if constexpr (std::is_base_of_v<Component, T>) {
        target.engine().template service<BoundHandlers>().note(HandlerKey::of(handler),
                                                               qualifiedName(typeid(target)));
    }
}

}  // namespace binding_detail

template <class T, class C>
void bindEvent(Event<>& event, T& target, void (C::*handler)()) {
    static_assert(std::is_base_of_v<C, T>, "the handler must belong to the target's class");
    binding_detail::noteBinding(target, handler);
    T* t = &target;
    event.add(target, [t, handler] { binding_detail::callGuarded(*t, [&] { (t->*handler)(); }); });
}

// One argument fixed in the binding: int, bool, std::string (or any copyable value).
template <class T, class C, class A, class V>
void bindEvent(Event<>& event, T& target, void (C::*handler)(A), V&& argument) {
    static_assert(std::is_base_of_v<C, T>, "the handler must belong to the target's class");
    using Stored = std::remove_cvref_t<A>;
    binding_detail::noteBinding(target, handler);
    T* t = &target;
    event.add(target, [t, handler, arg = Stored(std::forward<V>(argument))] {
        binding_detail::callGuarded(*t, [&] { (t->*handler)(arg); });
    });
}

template <class T, class C>
void bind(Button& button, T& target, void (C::*handler)()) {
    bindEvent(button.onClick, target, handler);
}

template <class T, class C, class A, class V>
void bind(Button& button, T& target, void (C::*handler)(A), V&& argument) {
    bindEvent(button.onClick, target, handler, std::forward<V>(argument));
}

// A slider's value-changed event to a handler that reads the slider itself.
template <class T, class C>
void bind(Slider& slider, T& target, void (C::*handler)()) {
    static_assert(std::is_base_of_v<C, T>, "the handler must belong to the target's class");
    binding_detail::noteBinding(target, handler);
    T* t = &target;
    slider.onValueChanged.add(
        target, [t, handler](float) { binding_detail::callGuarded(*t, [&] { (t->*handler)(); }); });
}

// A slider's value-changed event to a handler that takes the new value.
template <class T, class C>
void bind(Slider& slider, T& target, void (C::*handler)(float)) {
    static_assert(std::is_base_of_v<C, T>, "the handler must belong to the target's class");
    binding_detail::noteBinding(target, handler);
    T* t = &target;
    slider.onValueChanged.add(target, [t, handler](float v) {
        binding_detail::callGuarded(*t, [&] { (t->*handler)(v); });
    });
}

}  // namespace sl
