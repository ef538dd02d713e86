#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace sl {

// What a handler takes: nothing, or one value fixed in its binding (or given on the console);
// a float is a slider's new value, an object a panel or target picked in the scene.
enum class HandlerArgKind { None, Int, Bool, String, Float, Object };
using HandlerArg = std::variant<std::monostate, int, bool, std::string, float, Ref<SceneObject>>;
// "int", "bool", "string", "float", "object"; empty for None.
std::string_view argKindName(HandlerArgKind kind);

// A member function told apart from every other without its type: the pointer's type and its
// bytes. Two keys are equal when they name the same handler of the same class.
struct HandlerKey {
    std::type_index type = typeid(void);
    std::array<unsigned char, 2 * sizeof(void*)> bytes{};

    template <class P>
    static HandlerKey of(P pointer) {
        static_assert(std::is_member_function_pointer_v<P> && sizeof(P) <= sizeof(bytes));
        HandlerKey key;
        key.type = typeid(P);
        std::memcpy(key.bytes.data(), &pointer, sizeof(P));
        return key;
    }
    bool operator==(const HandlerKey&) const = default;
};

// Every handler the game's components offer to buttons, sliders and events, by class and name,
// as written in the code. The console's `call` reaches these and nothing else; a scene's
// bindings are checked against it.
class HandlerTable {
public:
    struct Handler {
        std::string name;
        HandlerArgKind arg = HandlerArgKind::None;
        HandlerKey key;
        // Runs the handler on a component of its class with an argument of its kind.
        std::function<void(Component&, const HandlerArg&)> run;
        // "SelectLevel(int)"
        std::string signature() const;
    };
    struct Class {
        std::string name;
        // The component as this class (a subclass counts), or nullptr.
        Component* (*cast)(Component&) = nullptr;
        std::vector<Handler> handlers;
        const Handler* find(std::string_view handler) const;
    };

    // The rows of one class: table.add<WeaponSwitch>("WeaponSwitch").on(...).on(...).
    template <class T>
    class Rows {
    public:
        explicit Rows(Class& c) : class_(c) {}

        template <class C>
        Rows& on(std::string name, void (C::*handler)()) {
            static_assert(std::is_base_of_v<C, T>, "the handler must belong to the class");
            class_.handlers.push_back(
                {std::move(name), HandlerArgKind::None, HandlerKey::of(handler),
                 [handler](Component& c, const HandlerArg&) { (static_cast<T&>(c).*handler)(); }});
            return *this;
        }

        template <class C, class A>
        Rows& on(std::string name, void (C::*handler)(A)) {
            static_assert(std::is_base_of_v<C, T>, "the handler must belong to the class");
            using Value = std::remove_cvref_t<A>;
            class_.handlers.push_back({std::move(name), kindOf<Value>(), HandlerKey::of(handler),
                                       [handler](Component& c, const HandlerArg& arg) {
                                           (static_cast<T&>(c).*handler)(std::get<Value>(arg));
                                       }});
            return *this;
        }

    private:
        template <class V>
        static constexpr HandlerArgKind kindOf() {
            if constexpr (std::is_same_v<V, int>)
                return HandlerArgKind::Int;
            else if constexpr (std::is_same_v<V, bool>)
                return HandlerArgKind::Bool;
            else if constexpr (std::is_same_v<V, std::string>)
                return HandlerArgKind::String;
            else if constexpr (std::is_same_v<V, float>)
                return HandlerArgKind::Float;
            else {
                static_assert(std::is_same_v<V, Ref<SceneObject>>,
                              "a handler takes nothing or an int, bool, string, float or object");
                return HandlerArgKind::Object;
            }
        }
        Class& class_;
    };

    // A class by its name in the code; a second add of one name goes on with its rows.
    template <class T>
    Rows<T> add(std::string name) {
        static_assert(std::is_base_of_v<Component, T>);
        Class* c = findClass(name);
        if (!c) {
            classes_.push_back(
                {std::move(name),
                 [](Component& comp) -> Component* { return dynamic_cast<T*>(&comp); },
                 {}});
            c = &classes_.back();
        }
        return Rows<T>(*c);
    }

    const Class* find(std::string_view name) const;
    const std::vector<Class>& classes() const { return classes_; }
    // The handler with this key, in any class; nullptr when the table does not offer it.
    const Handler* find(const HandlerKey& key) const;
    // The first component on `object` of class `c`, or nullptr.
    static Component* componentOf(const SceneObject& object, const Class& c);

private:
    Class* findClass(std::string_view name);
    std::vector<Class> classes_;
};

// The class's name with its namespace ("game::WeaponSwitch"), which Component::typeName
// leaves out.
std::string qualifiedName(const std::type_info& type);

// Rows name their handler once: .on(SL_HANDLER(WeaponSwitch, OnPlay)).
#define SL_HANDLER(Class, Name) #Name, &Class::Name

// Runs `handler` on `component` as a button bound to it would, through the same guard: an
// error inside is logged against the component, ends only this call and is returned in
// `error`. The argument must be of the handler's kind.
bool callHandler(Component& component, const HandlerTable::Handler& handler, const HandlerArg& arg,
                 std::string* error = nullptr);

// A binding made from a row of the table, by name rather than by member function: the event
// runs the handler on `target` with `arg` through callHandler, weak on the target like every
// binding. `target` must be of the row's class; the table must outlive the binding (the
// game's table lives as long as the process).
void bindHandler(Event<>& event, Component& target, const HandlerTable::Handler& handler,
                 HandlerArg arg = {});

}  // namespace sl
