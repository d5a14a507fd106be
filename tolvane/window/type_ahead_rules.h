// platform-free
#pragma once
// Typing in the list jumps to a row, as typing in a folder window jumps to a file.
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "tolvane/launchlist/launch_list.h"

namespace tolvane::window {

// The first row from start on (round to the top when wrap is set) whose path, or whose file
// name, begins with the typed text, case aside. Nothing for an empty text or no such row.
std::optional<size_t> FindRowByPrefix(const std::vector<launchlist::LaunchEntry>& rows, std::wstring_view typed,
                                      size_t start, bool wrap);

}  // namespace tolvane::window
