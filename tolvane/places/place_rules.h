// platform-free
#pragma once
// Where a place puts a window: which monitor of those there are now, and the rectangle on it;
// and which top-level window is the one an entry's start made.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tolvane/launchlist/launch_list.h"

namespace tolvane::places {

using launchlist::ScreenRect;
using launchlist::WindowPlace;

// A monitor as the system tells it.
struct Monitor {
    std::wstring name;  // its device name
    ScreenRect rect;    // in screen pixels
    ScreenRect work;    // the part windows are maximised into
    int dpi = 96;
    bool primary = false;
};

// The monitor a place goes to: the one of its name and rectangle; else the one of its name;
// else the one that shares most of the place's monitor rectangle; else the primary (the first
// when none says it is). There is at least one monitor.
size_t ChooseMonitor(const std::vector<Monitor>& monitors, const WindowPlace& place);

// The window's normal rectangle in screen pixels on that monitor, at its DPI. A rectangle that
// does not lie on the monitor (beyond the frames a window may hide past its edge) is moved and
// if need be shrunk into its work area, so that no window goes off the screens.
ScreenRect TargetRect(const Monitor& monitor, const WindowPlace& place);

// The place of a window whose normal rectangle (screen pixels) lies on this monitor.
WindowPlace PlaceOnMonitor(const Monitor& monitor, const ScreenRect& window,
                           uint16_t limitSeconds = launchlist::kDefaultPlaceLimitSeconds);

// The monitor that holds most of a rectangle; the nearest when none holds any of it.
size_t MonitorOfRect(const std::vector<Monitor>& monitors, const ScreenRect& rect);

// A shown top-level window as a run or the capture sees it, in the system's order (topmost first).
struct TopWindow {
    uintptr_t id = 0;
    uint32_t process = 0;
    std::wstring image;        // the program's path; empty when it cannot be read
    bool existedBefore = false;  // it was there before the start
};

// What a run knows of a start while it looks for its window.
struct StartWatch {
    uint32_t process = 0;       // the started process; 0 when the shell gave none
    bool processEnded = false;  // it has ended (or handed over and gone)
    std::wstring program;       // the program that runs or opens the entry; empty when unknown
    // The started process ended, or none was given, this long ago: long enough that no new
    // window of the program is still to come, so that one of its windows from before counts.
    bool settled = false;
};

// The window of the start among the windows shown now (the first that fits, topmost first):
// a window of the started process; once that process is gone or was never given, a new window
// of its program, and once settled, any window of its program (an instance that runs already
// took the start). Nothing when none fits yet. Images are compared without case; the program is
// given in its on-disk form, as the images are.
std::optional<size_t> WindowOfStart(const std::vector<TopWindow>& windows, const StartWatch& watch);

}  // namespace tolvane::places
