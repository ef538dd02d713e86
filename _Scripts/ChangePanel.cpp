/*
 * Forwards the chosen index to the shared showOnly helper for the panels.
 */
#include "_Scripts/ChangePanel.h"

#include "_Scripts/Showing.h"

namespace game {

void ChangePanel::OnChangePanel(int j) {
    showOnly(_panel, j);
}

}  // namespace game
