#pragma once

#include <imgui.h>

#include "platform/core/math.h"
#include "platform/ui/sprite.h"

namespace sl::desktop {

// A colour for ImGui's draw lists, clamped, with its alpha scaled.
ImU32 imColour(Color c, float alpha = 1);

// Paints an icon from its pieces into the largest square centred in [min, max] (ImGui
// screen space, y down).
void paintIcon(ImDrawList& list, Icon icon, ImVec2 min, ImVec2 max, Color colour);

}  // namespace sl::desktop
