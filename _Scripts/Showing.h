#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace game {

// Shows or hides a scene object the scene may have left empty.
inline void showObject(const sl::Ref<sl::SceneObject>& object, bool shown) {
    if (object) object->setActive(shown);
}

// Shows the entry at `index` and hides every other one; an index outside the list hides all.
inline void showOnly(const std::vector<sl::Ref<sl::SceneObject>>& entries, long long index) {
    for (std::size_t i = 0; i < entries.size(); ++i)
        showObject(entries[i], static_cast<long long>(i) == index);
}

inline bool isShown(const sl::Ref<sl::SceneObject>& object) {
    return object && object->activeSelf();
}

}  // namespace game
