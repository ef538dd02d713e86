/*
 * Copies the name at the weapon switch's index into the caption.
 */
#include "content/components/ShowcaseStrip.h"

#include "_Scripts/WeaponSwitch.h"
#include "platform/ui/text.h"

namespace sl::content {

void ShowcaseStrip::frameTick() {
    const int current = weaponSwitch->current;
    // An index outside the list leaves the last caption standing.
    if (caption && current >= 0 && current < static_cast<int>(names.size())) {
        caption->text = names[static_cast<std::size_t>(current)];
    }
}

}  // namespace sl::content
