/*
 * Starts the clip from its beginning at every enable; without an animation player it does nothing.
 */
#include "content/components/PlayOnShow.h"

#include "platform/core/object.h"
#include "platform/media/animation_player.h"

namespace sl::content {

void PlayOnShow::enabled() {
    if (auto* player = object().getComponent<AnimationPlayer>()) player->playFromStart(clip);
}

}  // namespace sl::content
