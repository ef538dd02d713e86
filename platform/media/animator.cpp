/*
 * Integers, floats and bools each have their own list behind the same helpers: setters use
 * place(), which makes a missing parameter, and getters use read(), which returns zero or false
 * and adds nothing.
 */
#include "platform/media/animator.h"

#include <algorithm>

namespace sl {
namespace {

template <class List>
auto* find(List& list, std::string_view name) {
    auto it =
        std::find_if(list.begin(), list.end(), [name](const auto& p) { return p.name == name; });
    return it == list.end() ? nullptr : &*it;
}

template <class V>
V read(const std::list<Animator::Parameter<V>>& list, std::string_view name, V fallback) {
    const auto* p = find(list, name);
    return p ? p->value : fallback;
}

template <class V>
V& place(std::list<Animator::Parameter<V>>& list, std::string_view name) {
    if (auto* p = find(list, name)) return p->value;
    // Adding to a std::list moves no existing node, which keeps references handed out by integer()
    // valid. V{} starts the value at 0 or false.
    list.push_back({std::string(name), V{}});
    return list.back().value;
}

}  // namespace

void Animator::setInteger(std::string_view name, int value) {
    place(integers_, name) = value;
}
int Animator::getInteger(std::string_view name) const {
    return read(integers_, name, 0);
}
const int& Animator::integer(std::string_view name) {
    // setInteger() writes to this same place, so a kept reference shows later values.
    return place(integers_, name);
}
void Animator::setFloat(std::string_view name, float value) {
    place(floats_, name) = value;
}
float Animator::getFloat(std::string_view name) const {
    return read(floats_, name, 0.0f);
}
void Animator::setBool(std::string_view name, bool value) {
    place(bools_, name) = value;
}
bool Animator::getBool(std::string_view name) const {
    return read(bools_, name, false);
}

}  // namespace sl
