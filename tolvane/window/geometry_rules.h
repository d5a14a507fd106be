// platform-free
#pragma once
// Whether a stored size and place give a main window the user can work with, and the smallest
// client area its layout allows. Screen pixels throughout, but for the stored twips.
#include <cstdint>
#include <span>

namespace tolvane::window {

struct PixelRect {
    int32_t left, top, right, bottom;
};
struct PixelSize {
    int32_t width, height;
    bool operator==(const PixelSize&) const = default;
};
struct PixelPoint {
    int32_t x, y;
    bool operator==(const PixelPoint&) const = default;
};

// The smallest client area at which the main window's layout keeps every control whole: the
// pass places all of them with a size, no two overlap that do not at the design size, and the
// list view keeps room for its header and one entry, a row of the path fields' pitch each.
PixelSize MainWindowMinimumClient();

// What the system tells about the screens and the window's frame.
struct Screens {
    std::span<const PixelRect> workAreas;  // one per monitor, in virtual-screen coordinates
    PixelSize frame;                       // outer size less client size
    int32_t captionBottom;                 // the caption bar's lower edge below the window's top
    int32_t grab;                          // how much of the caption must show to be dragged
};

// The stored client size; a width or height under the minimum, or one that makes the window
// larger than the screens together, is replaced by its fallback.
PixelSize UsableClientSize(double width, double height, PixelSize minimum, PixelSize fallback,
                           const Screens& screens);

struct TwipsPlace {
    double left, top;
};

// The outer top-left in pixels for a stored place in twips, or for the fallback when the
// caption bar would not lie whole, and at least `grab` wide, in one monitor's work area.
PixelPoint UsableWindowPlace(TwipsPlace stored, TwipsPlace fallback, double twipsPerPixelX,
                             double twipsPerPixelY, PixelSize outer, const Screens& screens);

}  // namespace tolvane::window
