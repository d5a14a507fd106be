#pragma once
// The monitors there are now, as the place rules take them.
#include <windows.h>

#include <vector>

#include "tolvane/places/place_rules.h"

namespace tolvane::places {

// Every monitor with its rectangle, work area and DPI (the system's DPI where it keeps none per
// monitor); one made of the primary screen's metrics when the system lists none.
std::vector<Monitor> CurrentMonitors();

ScreenRect ToScreenRect(const RECT& rect);
RECT ToRect(const ScreenRect& rect);

}  // namespace tolvane::places
