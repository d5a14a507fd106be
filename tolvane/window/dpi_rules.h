// platform-free
#pragma once
// The layout tables are drawn for a 96 DPI screen. At any other DPI the window is that design
// scaled by DPI / 96; stored sizes and column widths stay in design units (96 DPI pixels), so
// a window looks the same on every screen.
#include <cstdint>

#include "tolvane/window/layout_rules.h"

namespace tolvane::window {

// One window's DPI and the conversions between design units and its device pixels. Values are
// rounded to the nearest pixel, halves up, so a design value converted both ways comes back
// unchanged at 96 DPI and above.
struct DpiScale {
    int dpi = 96;

    int ToDevice(int design) const;
    int ToDesign(int device) const;
    // The same for stored numbers, which may be far out of range or fractional.
    double NumberToDevice(double design) const;
};

// A design placement in the window's pixels. Edges are scaled, not sizes, so controls that
// touch or align in the design still do; twips inside the frame pass unchanged (they follow
// the DPI when turned into pixels). Identity at 96 DPI.
Placement ScalePlacement(const Placement& design, DpiScale scale);

// How thick the separator lines are drawn: one design pixel, at least one device pixel.
int LineThickness(DpiScale scale);

}  // namespace tolvane::window
