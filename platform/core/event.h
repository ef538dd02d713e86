#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/ref.h"

namespace sl {

// A list of listeners called in the order they were added. A listener added with an owner is
// weak: once the owner is destroyed it is skipped and dropped.
template <class... Args>
class Event {
public:
    using Fn = std::function<void(Args...)>;

    void add(Fn fn) { listeners_.push_back({nullptr, false, std::move(fn)}); }
    void add(const Living& owner, Fn fn) {
        listeners_.push_back({owner.life(), true, std::move(fn)});
    }
    void clear() { listeners_.clear(); }
    std::size_t size() const { return listeners_.size(); }
    bool empty() const { return listeners_.empty(); }

    void invoke(Args... args) {
        // Listeners may add or remove listeners while being called: call a snapshot.
        auto snapshot = listeners_;
        for (auto& l : snapshot) {
            if (l.weak && !(l.owner && l.owner->alive)) continue;
            l.fn(args...);
        }
        std::erase_if(listeners_, [](const Listener& l) { return l.weak && !l.owner->alive; });
    }
    void operator()(Args... args) { invoke(args...); }
    // As invoke(), with each listener called through `call(run)`, so a caller can guard every
    // listener on its own (a button's click: one that throws must not stop the rest).
    template <class Call>
    void invokeEach(Call&& call, Args... args) {
        auto snapshot = listeners_;
        for (auto& l : snapshot) {
            if (l.weak && !(l.owner && l.owner->alive)) continue;
            call([&] { l.fn(args...); });
        }
        std::erase_if(listeners_, [](const Listener& l) { return l.weak && !l.owner->alive; });
    }

private:
    struct Listener {
        std::shared_ptr<Life> owner;
        bool weak;
        Fn fn;
    };
    std::vector<Listener> listeners_;
};

}  // namespace sl
