// platform-free
#include "tolvane/places/place_rules.h"

#include <algorithm>

#include "tolvane/paths/path_rules.h"

namespace tolvane::places {
namespace {

// How far a window's frame may hang past the monitor's edge (96 DPI units): windows keep
// invisible borders there.
constexpr int32_t kFrameOverhang = 16;

// The area both rectangles share, multiplied in 64 bits; rectangles that only touch or lie apart
// give 0.
int64_t Overlap(const ScreenRect& a, const ScreenRect& b) {
    const int64_t width = std::min(a.right, b.right) - std::max(a.left, b.left);
    const int64_t height = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return width > 0 && height > 0 ? width * height : 0;
}

int64_t DistanceSquared(const ScreenRect& a, const ScreenRect& b) {
    // The gap along each axis is 0 where the spans overlap: a {0,0,100,100} and b
    // {130,140,200,200} give dx 30, dy 40 and 2500.
    const int64_t dx = std::max<int64_t>({0, int64_t{b.left} - a.right, int64_t{a.left} - b.right});
    const int64_t dy = std::max<int64_t>({0, int64_t{b.top} - a.bottom, int64_t{a.top} - b.bottom});
    return dx * dx + dy * dy;
}

int32_t Scale(int32_t value, int from, int to) {
    // Rounded half away from zero, the same both ways.
    const int64_t scaled = int64_t{value} * to;
    // Scale(15, 96, 144) computes 2160 plus 48, over 96, which is 23 (22.5 rounded up), and -15
    // gives -23; from must not be zero.
    return static_cast<int32_t>(scaled >= 0 ? (scaled + from / 2) / from : -((-scaled + from / 2) / from));
}

// Moves a span into [low, high), shrinking it when it is longer.
void FitSpan(int32_t& start, int32_t& end, int32_t low, int32_t high) {
    // Because length is at most high - low, the clamp's bounds stay ordered whenever low ≤ high.
    // The span 1900..2100 in 0..1920 becomes 1720..1920.
    const int32_t length = std::min(end - start, high - low);
    start = std::clamp(start, low, high - length);
    end = start + length;
}

}  // namespace

size_t ChooseMonitor(const std::vector<Monitor>& monitors, const WindowPlace& place) {
    // The order of preference is the same name and rectangle, then the same name, then the most
    // overlap with the saved monitor rectangle, then the primary monitor, then 0, which is also
    // the answer for an empty list.
    for (size_t i = 0; i < monitors.size(); ++i)
        if (monitors[i].name == place.Monitor && monitors[i].rect == place.MonitorRect) return i;
    // An empty saved name is skipped here, though the loop above still matches it to a nameless
    // monitor with the same rectangle.
    for (size_t i = 0; i < monitors.size(); ++i)
        if (!place.Monitor.empty() && monitors[i].name == place.Monitor) return i;
    size_t best = monitors.size();
    int64_t bestOverlap = 0;
    for (size_t i = 0; i < monitors.size(); ++i) {
        const int64_t overlap = Overlap(monitors[i].rect, place.MonitorRect);
        // The overlap must be strictly greater, so the first of equal overlaps wins, and no
        // overlap at all leaves best at size().
        if (overlap > bestOverlap) best = i, bestOverlap = overlap;
    }
    if (best < monitors.size()) return best;
    const auto primary = std::find_if(monitors.begin(), monitors.end(), [](const Monitor& m) { return m.primary; });
    return primary == monitors.end() ? 0 : static_cast<size_t>(primary - monitors.begin());
}

ScreenRect TargetRect(const Monitor& monitor, const WindowPlace& place) {
    // A monitor without a DPI is taken as 96, that is, unscaled.
    const int dpi = monitor.dpi > 0 ? monitor.dpi : 96;
    // The saved window is in 96-DPI units from the monitor's top-left corner: at 144 DPI on a
    // monitor at x 1920, a saved left of 200 becomes 1920 + 300.
    ScreenRect target{monitor.rect.left + Scale(place.Window.left, 96, dpi),
                      monitor.rect.top + Scale(place.Window.top, 96, dpi),
                      monitor.rect.left + Scale(place.Window.right, 96, dpi),
                      monitor.rect.top + Scale(place.Window.bottom, 96, dpi)};
    const int32_t overhang = Scale(kFrameOverhang, 96, dpi);
    const bool onMonitor = target.left >= monitor.rect.left - overhang && target.top >= monitor.rect.top - overhang &&
                           target.right <= monitor.rect.right + overhang &&
                           target.bottom <= monitor.rect.bottom + overhang;
    // The window is checked against the full monitor, with the overhang allowed; only a window
    // outside that is fitted, into the work area, and shrunk if it is larger.
    if (onMonitor) return target;
    FitSpan(target.left, target.right, monitor.work.left, monitor.work.right);
    FitSpan(target.top, target.bottom, monitor.work.top, monitor.work.bottom);
    return target;
}

WindowPlace PlaceOnMonitor(const Monitor& monitor, const ScreenRect& window, uint16_t limitSeconds) {
    // Here dpi is the divisor in Scale, so a zero must not reach it.
    const int dpi = monitor.dpi > 0 ? monitor.dpi : 96;
    // This is the inverse of TargetRect: the offset from the monitor's corner, scaled from the
    // monitor's DPI back to 96, so a left of 2220 on that monitor is saved as 200.
    const auto design = [&](int32_t value, int32_t origin) { return Scale(value - origin, dpi, 96); };
    ScreenRect inDesign{design(window.left, monitor.rect.left), design(window.top, monitor.rect.top),
                        design(window.right, monitor.rect.left), design(window.bottom, monitor.rect.top)};
    // Never an empty rectangle: a place holds at least a pixel.
    inDesign.right = std::max(inDesign.right, inDesign.left + 1);
    inDesign.bottom = std::max(inDesign.bottom, inDesign.top + 1);
    // The name is cut to launchlist::kMaxMonitorNameUnits units.
    return {monitor.name.substr(0, launchlist::kMaxMonitorNameUnits), monitor.rect, inDesign, limitSeconds};
}

size_t MonitorOfRect(const std::vector<Monitor>& monitors, const ScreenRect& rect) {
    size_t best = 0;
    // Starting at -1 makes the first monitor win at once, so a non-empty list always gives a
    // monitor and an empty one gives 0.
    int64_t bestOverlap = -1;
    int64_t bestDistance = -1;
    for (size_t i = 0; i < monitors.size(); ++i) {
        const int64_t overlap = Overlap(monitors[i].rect, rect);
        const int64_t distance = DistanceSquared(monitors[i].rect, rect);
        // The most overlap wins; while nothing overlaps, the nearest by squared distance wins;
        // ties keep the earlier monitor.
        if (overlap > bestOverlap || (overlap == 0 && bestOverlap == 0 && distance < bestDistance)) {
            best = i, bestOverlap = overlap, bestDistance = distance;
        }
    }
    return best;
}

std::optional<size_t> WindowOfStart(const std::vector<TopWindow>& windows, const StartWatch& watch) {
    const auto find = [&](auto fits) -> std::optional<size_t> {
        for (size_t i = 0; i < windows.size(); ++i)
            if (fits(windows[i])) return i;
        return std::nullopt;
    };
    if (watch.process != 0) {
        // A window of the started process itself comes first, whatever else holds, and the first
        // such window in the list wins.
        if (auto own = find([&](const TopWindow& w) { return w.process == watch.process; })) return own;
    }
    const bool handedOver = watch.process == 0 || watch.processEnded;
    // While the started process still runs without a window, no other process's window is taken
    // for it.
    if (!handedOver || watch.program.empty()) return std::nullopt;
    const auto ofProgram = [&](const TopWindow& w) { return !w.image.empty() && paths::EqualIgnoringCase(w.image, watch.program); };
    // Once the process is gone or was never known, a new window of the same program image counts;
    // after the watch settles, any window of that image counts, even one that existed before.
    if (auto fresh = find([&](const TopWindow& w) { return ofProgram(w) && !w.existedBefore; })) return fresh;
    if (watch.settled) return find(ofProgram);
    return std::nullopt;
}

}  // namespace tolvane::places
