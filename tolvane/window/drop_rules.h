// platform-free
#pragma once
// What files dropped on the main window (or pasted into it) become: a data file among them is
// opened instead of anything being added; every other item becomes a new row.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tolvane/launchlist/launch_list.h"

namespace tolvane::window {

enum class DroppedKind { DataFile, Shortcut, Other };

// The names a drop holds (DROPFILES: the offset of its list at 0, the wide flag at 16, then
// NUL-ended names up to an empty one), in UTF-16 or in the ANSI code page as the flag says.
struct DropNames {
    bool wide = true;
    std::vector<std::wstring> wideNames;
    std::vector<std::string> ansiNames;
};

// Reads the drop's bytes; nullopt when its offset or its list does not lie within them (a drop
// from another program, say on the clipboard, is as its maker wrote it).
std::optional<DropNames> ReadDropNames(const unsigned char* data, size_t size);

// By the name's extension (".tvd", ".lnk", any case); a folder is always Other.
DroppedKind KindOfDropped(const std::wstring& path, bool isFolder);

// The first data file among the items, which the drop opens; none: the items become rows.
std::optional<size_t> DataFileToOpen(const std::vector<DroppedKind>& kinds);

// The window-state code for a shortcut's show command (SW_*): maximised 1, any minimised 2,
// anything else normal.
uint8_t WindowStateForShowCommand(int showCommand);

// The row of an item that is not a shortcut: its path, started in its own folder.
launchlist::LaunchEntry EntryForDroppedItem(const std::wstring& path);

// The row of a shortcut with a file target: what the shortcut starts, and how.
launchlist::LaunchEntry EntryForShortcut(const std::wstring& target, const std::wstring& arguments,
                                         const std::wstring& workingFolder, int showCommand);

}  // namespace tolvane::window
