#pragma once

#include "platform/core/component.h"

namespace sl::content {

// The war zone's end: a trigger volume that completes the operation when the player
// reaches it.
class Extraction : public Component {
public:
    bool reached = false;

protected:
    void triggerEnter(SceneObject& other) override;
};

}  // namespace sl::content
