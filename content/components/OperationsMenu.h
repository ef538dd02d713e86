#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace game {
class Loading_Script;
}

namespace sl::content {

// The front end's OPERATIONS choice and its panel of environment cards. Choosing the mode
// stores it beside the story and survival flags; a card stores the operation (and the
// one-shot flag the gameplay scene's Mode_Check reads) and deploys through the loading
// script. A locked card does nothing.
class OperationsMenu : public Component {
public:
    Ref<SceneObject> deploying;  // shown while the loading script waits
    Ref<game::Loading_Script> loader;
    std::string jungleKey;  // the unlock flags, as the panel's EnvLocking reads them
    std::string mountainKey;

    // Button handlers.
    void Choose();
    void Deploy(int operation);

    static bool unlocked(int operation, const std::string& jungleKey,
                         const std::string& mountainKey);

protected:
    void frameTick() override;
};

}  // namespace sl::content
