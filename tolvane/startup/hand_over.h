#pragma once
// The editor is single: a second start hands the data file it names (or nothing) to the running
// editor and ends. The editor's half is window/handed_files.
#include <windows.h>

#include <string>

namespace tolvane::startup {

// In the second start: finds the running editor and hands it the file (empty: none), named
// as given on this process's command line. False when no editor took it within a few seconds.
bool HandToRunningEditor(const std::wstring& fileName);

}  // namespace tolvane::startup
