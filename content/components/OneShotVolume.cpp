/*
 * Deactivates its own object when one tagged Player enters; other objects leave it active.
 */
#include "content/components/OneShotVolume.h"

#include "platform/core/object.h"

namespace sl::content {

void OneShotVolume::triggerEnter(SceneObject& other) {
    if (other.compareTag("Player")) object().setActive(false);
}

}  // namespace sl::content
