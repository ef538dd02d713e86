#pragma once

#include "platform/core/engine.h"

namespace game {

// What the three mission objectives share: a trigger volume that shows the director's Pick
// button while the player is inside, and a press that carries the objective out.
class MissionObjective : public sl::Component {
public:
    void clicked();

protected:
    // The message that replaces the objective line on the press.
    virtual const char* message() const = 0;
    // Entering the volume, after the button is shown.
    virtual void playerEntered() {}
    // The press, after the button is hidden and the message shown.
    virtual void carryOut() = 0;

    void firstFrame() override;
    void triggerEnter(sl::SceneObject& other) override;
    void triggerExit(sl::SceneObject& other) override;

private:
    static void showPick(bool shown);
};

}  // namespace game
