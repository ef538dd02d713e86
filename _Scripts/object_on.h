#pragma once

#include "platform/core/engine.h"

namespace game {

// At the end of an animation or tween: shows `obj` and hides the group this object sits in.
class object_on : public sl::Component {
public:
    sl::Ref<sl::SceneObject> obj;

    void OnComplete();
};

}  // namespace game
