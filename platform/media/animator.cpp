#include "platform/media/animator.h"

namespace sl {
namespace {

template <class Map, class V>
V read(const Map& map, std::string_view name, V fallback) {
    auto it = map.find(name);
    return it == map.end() ? fallback : it->second;
}

template <class Map, class V>
void write(Map& map, std::string_view name, V value) {
    if (auto it = map.find(name); it != map.end()) {
        it->second = value;
    } else {
        map.emplace(std::string(name), value);
    }
}

}  // namespace

void Animator::setInteger(std::string_view name, int value) {
    write(integers_, name, value);
}
int Animator::getInteger(std::string_view name) const {
    return read(integers_, name, 0);
}
void Animator::setFloat(std::string_view name, float value) {
    write(floats_, name, value);
}
float Animator::getFloat(std::string_view name) const {
    return read(floats_, name, 0.0f);
}
void Animator::setBool(std::string_view name, bool value) {
    write(bools_, name, value);
}
bool Animator::getBool(std::string_view name) const {
    return read(bools_, name, false);
}

}  // namespace sl
