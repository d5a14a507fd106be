#pragma once
// The batch launcher: starts every entry of the list marked to run.
#include <windows.h>

#include <string>

#include "tolvane/launchlist/launch_list.h"

namespace tolvane::startup {

// One pass over the list as it stands, in list order; waits for nothing it starts.
void RunLaunchList(const launchlist::LaunchList& list, HWND owner);

// Starts one file: a program itself, a document through its associated program. A missing
// file (or a folder) gets the message "file does not exist"; a refused start says nothing.
void StartEntry(const std::wstring& path, int showCommand, std::wstring workingFolder,
                const std::wstring& arguments, HWND owner);

}  // namespace tolvane::startup
