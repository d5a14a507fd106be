// platform-free
#include "tolvane/window/geometry_rules.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "tolvane/window/layout_rules.h"

namespace tolvane::window {
namespace {

// Right and bottom are exclusive. Overlaps compares with strict inequalities, so boxes that only
// share an edge do not overlap.
struct Box {
    Control control;
    int32_t left, top, right, bottom;
};

// The controls a pass places, or nothing when the pass stops or leaves a control without area.
std::optional<std::vector<Box>> WholeBoxes(int16_t width, int16_t height) {
    const auto steps = MainWindowSteps();
    const std::vector<Placement> placements = LayoutPass(steps, width, height);
    // Fewer placements than steps means the pass stopped before placing every control.
    if (placements.size() != steps.size()) return std::nullopt;
    std::vector<Box> boxes;
    for (const Placement& p : placements) {
        if (p.kind != Kind::Control) continue;  // the lines, and the options inside their frame
        // A width or height of zero or less makes the whole size unusable, not just this one
        // control.
        if (*p.c <= 0 || *p.d <= 0) return std::nullopt;
        boxes.push_back({p.control, p.a, p.b, p.a + *p.c, p.b + *p.d});
    }
    return boxes;
}

// There is one flag per pair (i, j) with i < j, always in the same order. Two results compare flag
// by flag only when both lists hold the same controls in the same order. For example, [0,10) and
// [10,20) give 10 < 10, which is false, so they do not overlap.
std::vector<bool> Overlaps(const std::vector<Box>& boxes) {
    std::vector<bool> overlaps;
    for (size_t i = 0; i < boxes.size(); ++i) {
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const Box& a = boxes[i];
            const Box& b = boxes[j];
            overlaps.push_back(a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom);
        }
    }
    return overlaps;
}

const Box& Find(const std::vector<Box>& boxes, Control control) {
    return *std::find_if(boxes.begin(), boxes.end(), [&](const Box& b) { return b.control == control; });
}

PixelSize SearchMinimum() {
    // The design size itself must give whole boxes, since the optional is dereferenced without a
    // check.
    const std::vector<Box> design = *WholeBoxes(kMainDesignWidth, kMainDesignHeight);
    const std::vector<bool> designOverlaps = Overlaps(design);
    // The vertical distance between the tops of the two path fields. The list must be at least
    // twice that tall: one pitch for its header and one for an entry.
    const int32_t rowPitch = Find(design, Control::txtWorkingFolder).top - Find(design, Control::txtPracPath).top;
    auto whole = [&](int16_t width, int16_t height) {
        const auto boxes = WholeBoxes(width, height);
        if (!boxes || Overlaps(*boxes) != designOverlaps) return false;
        const Box& list = Find(*boxes, Control::lvwPracSoft);
        return list.bottom - list.top >= 2 * rowPitch;
    };
    // The bottom rows keep their places to each other at every height, so the width and the
    // height can be found one after the other.
    int16_t width = kMainDesignWidth;
    while (whole(static_cast<int16_t>(width - 1), kMainDesignHeight)) --width;
    // The height is searched at the minimum width already found, again one pixel at a time.
    int16_t height = kMainDesignHeight;
    while (whole(width, static_cast<int16_t>(height - 1))) --height;
    return {width, height};
}

// With no work areas this gives a zero rectangle, so the screen extent is 0.
PixelRect Bounds(std::span<const PixelRect> areas) {
    if (areas.empty()) return {0, 0, 0, 0};
    PixelRect r = areas.front();
    for (const PixelRect& a : areas) {
        r.left = std::min(r.left, a.left);
        r.top = std::min(r.top, a.top);
        r.right = std::max(r.right, a.right);
        r.bottom = std::max(r.bottom, a.bottom);
    }
    return r;
}

// Far beyond any screen, and small enough that the sums below stay in range.
constexpr double kBeyondAnyScreen = 1e9;

std::optional<int32_t> WholePixels(double value) {
    // The negated comparison also rejects NaN and both infinities, for which fabs(value) < limit
    // is false.
    if (!(std::fabs(value) < kBeyondAnyScreen)) return std::nullopt;  // NaN too
    return static_cast<int32_t>(std::lround(value));
}

int32_t UsableExtent(double stored, int32_t minimum, int64_t screen, int32_t frame, int32_t fallback) {
    const std::optional<int32_t> pixels = WholePixels(stored);
    // For example, with stored 800, minimum 500, screen 1920 and frame 16: 816 ≤ 1920, so 800 is
    // kept. Stored 1910 gives 1926 > 1920, so the fallback is used. The int64 sum cannot overflow.
    if (!pixels || *pixels < minimum || int64_t{*pixels} + frame > screen) return fallback;
    return *pixels;
}

// Twips are divided by twips per pixel: with 15 twips per pixel, a left of 1200 twips becomes
// pixel 80.
std::optional<PixelPoint> ToPixels(TwipsPlace place, double twipsPerPixelX, double twipsPerPixelY) {
    const std::optional<int32_t> x = WholePixels(place.left / twipsPerPixelX);
    const std::optional<int32_t> y = WholePixels(place.top / twipsPerPixelY);
    if (!x || !y) return std::nullopt;
    return PixelPoint{*x, *y};
}

bool CaptionReachable(PixelPoint at, PixelSize outer, const Screens& screens) {
    for (const PixelRect& area : screens.workAreas) {
        // The caption band, from at.y down to at.y plus captionBottom, must lie within this area
        // from top to bottom.
        if (at.y < area.top || int64_t{at.y} + screens.captionBottom > area.bottom) continue;
        // This is the window's horizontal overlap with the area, negative when they are apart. For
        // example, with an area from 0 to 1920, x 1880 and width 800: min(2680, 1920) − max(1880,
        // 0) = 40, which falls short of a grab of 50.
        const int64_t shown = std::min<int64_t>(int64_t{at.x} + outer.width, area.right) -
                              std::max<int64_t>(at.x, area.left);
        if (shown >= screens.grab) return true;
    }
    return false;
}

}  // namespace

PixelSize MainWindowMinimumClient() {
    // The search runs once, on the first call; the C++ standard makes the initialization of this
    // static local thread-safe.
    static const PixelSize minimum = SearchMinimum();
    return minimum;
}

PixelSize UsableClientSize(double width, double height, PixelSize minimum, PixelSize fallback,
                           const Screens& screens) {
    const PixelRect all = Bounds(screens.workAreas);
    // The screen extent is that of the rectangle around all work areas together, not that of any
    // one monitor.
    return {UsableExtent(width, minimum.width, int64_t{all.right} - all.left, screens.frame.width, fallback.width),
            UsableExtent(height, minimum.height, int64_t{all.bottom} - all.top, screens.frame.height,
                         fallback.height)};
}

PixelPoint UsableWindowPlace(TwipsPlace stored, TwipsPlace fallback, double twipsPerPixelX,
                             double twipsPerPixelY, PixelSize outer, const Screens& screens) {
    const std::optional<PixelPoint> at = ToPixels(stored, twipsPerPixelX, twipsPerPixelY);
    if (at && CaptionReachable(*at, outer, screens)) return *at;
    // If even the fallback cannot be converted, the window goes to (0, 0).
    return ToPixels(fallback, twipsPerPixelX, twipsPerPixelY).value_or(PixelPoint{0, 0});
}

}  // namespace tolvane::window
