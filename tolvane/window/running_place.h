#pragma once
// The place of the window an entry's program shows now: what "現在の位置を使う" of the options
// dialog takes.
#include <windows.h>

#include <optional>
#include <string>

#include "tolvane/launchlist/launch_list.h"

namespace tolvane::window {

// The place of the topmost shown window of the program (its image the same file in its long
// on-disk form, case ignored, as "already running" compares it); nothing when the program does
// not run or shows no window.
std::optional<launchlist::WindowPlace> PlaceOfProgramWindow(const std::wstring& program);

// The place of the entry's program's window as it is now; else a message owned by `owner` that
// says why (no program is known for the entry, or none of its windows is shown), and nothing.
std::optional<launchlist::WindowPlace> TakeRunningPlace(HWND owner, const launchlist::LaunchEntry& entry,
                                                        const std::wstring& listFolder);

}  // namespace tolvane::window
