/*
 * Finds handlers by class, name or member-function key and runs them on components known only by
 * their base type. A binding made from a row is first noted in the engine's BoundHandlers; each
 * raise of the event then goes through callHandler and the same guard as a binding made in code.
 * Lookups are linear and return pointers into the table's vectors, so adding rows or classes can
 * invalidate them.
 */
#include "platform/ui/handler_table.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

#include "platform/ui/binding.h"

namespace sl {

std::string_view argKindName(HandlerArgKind kind) {
    switch (kind) {
        case HandlerArgKind::None:
            return "";
        case HandlerArgKind::Int:
            return "int";
        case HandlerArgKind::Bool:
            return "bool";
        case HandlerArgKind::String:
            return "string";
        case HandlerArgKind::Float:
            return "float";
        case HandlerArgKind::Object:
            return "object";
    }
    return "";
}

std::string HandlerTable::Handler::signature() const {
    return name + "(" + std::string(argKindName(arg)) + ")";
}

const HandlerTable::Handler* HandlerTable::Class::find(std::string_view handler) const {
    for (const Handler& h : handlers) {
        if (h.name == handler) return &h;
    }
    return nullptr;
}

const HandlerTable::Class* HandlerTable::find(std::string_view name) const {
    auto it = std::find_if(classes_.begin(), classes_.end(),
                           [&](const Class& c) { return c.name == name; });
    return it == classes_.end() ? nullptr : &*it;
}

HandlerTable::Class* HandlerTable::findClass(std::string_view name) {
    // Casting const away is sound here: the table itself is not const in this overload, so neither
    // are its classes.
    return const_cast<Class*>(std::as_const(*this).find(name));
}

const HandlerTable::Handler* HandlerTable::find(const HandlerKey& key) const {
    for (const Class& c : classes_) {
        for (const Handler& h : c.handlers) {
            if (h.key == key) return &h;
        }
    }
    return nullptr;
}

Component* HandlerTable::componentOf(const SceneObject& object, const Class& c) {
    for (const auto& component : object.components()) {
        if (Component* match = c.cast(*component)) return match;
    }
    return nullptr;
}

std::string qualifiedName(const std::type_info& type) {
    int status = 0;
    char* out = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // On failure the name stays in its mangled form. The demangler allocates with malloc, hence
    // free below, which also accepts null.
    std::string name = status == 0 && out ? out : type.name();
    std::free(out);
    return name;
}

bool callHandler(Component& component, const HandlerTable::Handler& handler, const HandlerArg& arg,
                 std::string* error) {
    // run casts the component statically, so its class must already match the row. An argument of
    // another kind makes std::get throw inside the guard, which ends up as false and a message in
    // `error`.
    return binding_detail::callGuarded(
        component, [&] { handler.run(component, arg); }, error);
}

void bindHandler(Event<>& event, Component& target, const HandlerTable::Handler& handler,
                 HandlerArg arg) {
    target.engine().service<BoundHandlers>().note(handler.key, qualifiedName(typeid(target)));
    Component* t = &target;
    const HandlerTable::Handler* h = &handler;
    event.add(target, [t, h, arg = std::move(arg)] { callHandler(*t, *h, arg); });
}

void BoundHandlers::note(const HandlerKey& key, std::string targetClass) {
    for (const Entry& e : entries_) {
        // Ten buttons bound to one handler on one class give a single entry; the same inherited
        // handler on two subclasses gives two.
        if (e.key == key && e.targetClass == targetClass) return;
    }
    entries_.push_back({key, std::move(targetClass)});
}

}  // namespace sl
