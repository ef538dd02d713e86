/*
 * Shows the first sprite object at start and leaves later switches to showOnly. firstFrame hides
 * nothing, so the others start as authored.
 */
#include "_Scripts/ChangeSprite.h"

#include "_Scripts/Showing.h"
#include "platform/core/log.h"

namespace game {

void ChangeSprite::firstFrame() {
    if (selectedSprite.empty()) {
        sl::Log::error("ChangeSprite " + object().path() + ": no sprite objects to show");
        return;
    }
    showObject(selectedSprite.front(), true);
}

void ChangeSprite::Change(int j) {
    showOnly(selectedSprite, j);
}

}  // namespace game
