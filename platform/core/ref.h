#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace sl {

// Thrown when a component uses a reference that is empty or whose target was destroyed. The
// engine catches it around every component call.
class MissingReference : public std::runtime_error {
public:
    explicit MissingReference(const std::string& what) : std::runtime_error(what) {}
};

// The life token shared by a scene object or component and every handle to it. It is a
// separate allocation so that handles stay safe to test after the target, its scene or its
// whole engine is gone.
struct Life {
    bool alive = true;
};

class Living {
public:
    Living() : life_(std::make_shared<Life>()) {}
    Living(const Living&) = delete;
    Living& operator=(const Living&) = delete;
    virtual ~Living() { life_->alive = false; }

    const std::shared_ptr<Life>& life() const { return life_; }
    bool alive() const { return life_->alive; }

protected:
    void markDead() { life_->alive = false; }

private:
    std::shared_ptr<Life> life_;
};

// A weak handle to a scene object or component: it reads as empty once the target is
// destroyed, and using an empty handle throws MissingReference.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target), life_(target ? target->life() : nullptr) {}
    Ref(T& target) : Ref(&target) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : target_(other.raw()), life_(other.lifeToken()) {}

    bool valid() const { return life_ && life_->alive; }
    explicit operator bool() const { return valid(); }

    // The target, or nullptr when empty or destroyed.
    T* get() const { return valid() ? target_ : nullptr; }
    T& operator*() const { return require(); }
    T* operator->() const { return &require(); }
    T& require() const {
        if (!valid()) throw MissingReference(std::string("missing reference to ") + typeLabel());
        return *target_;
    }

    void reset() {
        target_ = nullptr;
        life_.reset();
    }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

    T* raw() const { return target_; }
    const std::shared_ptr<Life>& lifeToken() const { return life_; }

private:
    static const char* typeLabel();
    T* target_ = nullptr;
    std::shared_ptr<Life> life_;
};

// Assignments to any WatchedRef so far, in the whole process (the game's objects live on one
// thread).
inline std::uint64_t watchedRefAssignments = 0;

// A handle that counts its assignments: a component that reaches its parts every frame keeps
// plain pointers to them, and need not read its handles while neither Engine::removals() nor
// watchedRefAssignments moved.
template <class T>
class WatchedRef {
public:
    WatchedRef() = default;
    WatchedRef(std::nullptr_t) {}
    WatchedRef(T* target) : ref_(target) {}
    WatchedRef(T& target) : ref_(&target) {}
    WatchedRef(const WatchedRef&) = default;
    WatchedRef& operator=(const WatchedRef& other) {
        ref_ = other.ref_;
        ++watchedRefAssignments;
        return *this;
    }
    WatchedRef& operator=(T* target) { return *this = WatchedRef(target); }

    bool valid() const { return ref_.valid(); }
    explicit operator bool() const { return valid(); }
    T* get() const { return ref_.get(); }
    T& operator*() const { return *ref_; }
    T* operator->() const { return ref_.operator->(); }
    T* raw() const { return ref_.raw(); }
    const Ref<T>& ref() const { return ref_; }

private:
    Ref<T> ref_;
};

// Claims a static instance for `self` when it is empty or refers to a destroyed target.
// Returns whether `self` now holds it.
template <class T>
bool claimInstance(Ref<T>& instance, T* self) {
    if (!instance) instance = Ref<T>(self);
    return instance.get() == self;
}

std::string demangle(const char* mangled);

template <class T>
const char* Ref<T>::typeLabel() {
    static const std::string label = demangle(typeid(T).name());
    return label.c_str();
}

}  // namespace sl
