#pragma once
// The badges drawn over the icon of an entry that has start options: a small clock for how and
// when it starts (the options are mostly about that), a small window for a place of its window.
#include <windows.h>

#include "platform/unique.h"

namespace tolvane::window {

// An icon of the given size, transparent but for the clock in its lower right corner.
platform::UniqueIcon MakeOptionsBadge(int width, int height);
// An icon of the given size, transparent but for a window in its lower left corner.
platform::UniqueIcon MakePlaceBadge(int width, int height);

}  // namespace tolvane::window
