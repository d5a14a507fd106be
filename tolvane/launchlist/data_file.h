#pragma once
// Reading and writing data files, with the messages the user sees when that fails.
#include <windows.h>

#include <string>

#include "platform/message_owner.h"
#include "tolvane/launchlist/launch_list.h"

namespace tolvane::launchlist {

// Adds the file's rows to the list (callers clear it first where they must). False when the
// file cannot be opened, is no data file, or the user declines a newer version. A version-110
// file whose extension block is damaged gives the rows of its records, after a message.
bool ReadDataFile(const std::wstring& path, LaunchList& list, platform::MessageOwner owner);

// Writes the list (with templateOnly, an empty list). The previous file stays as it was
// until the new one is complete. False, after the save-failure message, when nothing was
// written: the folder is missing or read-only, the file is in use or read-only, the disk is
// full (said under the message), or the list does not fit the format (a field over 32767
// characters, more than 32767 rows). The file is written where it is only when it has several
// names or the folder takes no file beside it, and then only after the room for the new bytes
// has been written.
bool WriteDataFile(const std::wstring& path, const LaunchList& list, bool templateOnly, HWND owner);

}  // namespace tolvane::launchlist
