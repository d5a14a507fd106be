#pragma once
// The badge drawn over the icon of an entry that has start options: a small clock, as the
// options are mostly about when the entry starts.
#include <windows.h>

#include "platform/unique.h"

namespace tolvane::window {

// An icon of the given size, transparent but for the badge in its lower right corner.
platform::UniqueIcon MakeOptionsBadge(int width, int height);

}  // namespace tolvane::window
