#include "_Scripts/object_on.h"

#include <stdexcept>

namespace game {

void object_on::OnComplete() {
    obj->setActive(true);
    sl::SceneObject* group = object().parent();
    if (!group)
        throw std::logic_error("object_on on " + object().path() + " has no parent to hide");
    group->setActive(false);
}

}  // namespace game
