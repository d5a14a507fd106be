#pragma once
// Labels whose text would wrap or be cut in the box the scaled design gives them: text does not
// scale exactly with the DPI, so each label is measured in its font once it is placed.
#include <windows.h>

#include <cstdint>

#include "platform/window.h"

namespace tolvane::window {

// The room a label may take beyond its box, in its parent's client coordinates.
struct LabelRoom {
    int left, right;
};

// Widens the label toward the side it is not aligned to (both sides when centred), within the
// room; where that is not enough, takes the largest smaller font of the face that fits. A
// button keeps `margin` pixels clear on each side of its text.
void FitLabel(HWND label, platform::PointFonts& fonts, double points, LabelRoom room, int margin = 0);

}  // namespace tolvane::window
