/*
 * Recolours the image every frame; a stored value other than 1 counts as unchosen.
 */
#include "content/components/ChoiceHighlight.h"

#include "platform/store/store.h"
#include "platform/ui/image.h"

namespace sl::content {

void ChoiceHighlight::frameTick() {
    image->color = Store::current().getInt(key) == 1 ? chosen : other;
}

}  // namespace sl::content
