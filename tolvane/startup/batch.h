#pragma once
// The batch launcher: starts every entry of the list marked to run, then tells what failed.
#include <windows.h>

#include <string>
#include <vector>

#include "tolvane/launchlist/launch_list.h"
#include "tolvane/startup/run_summary.h"

namespace tolvane::startup {

// A batch run that the user cut short with Cancel, whatever else failed.
constexpr unsigned kExitCancelled = 32770;

// Set by the editor for the batch run it starts on a copy of its list ("-p" and the copy): the
// full path of the list the editor holds, or "*" for an untitled one. The run takes the list's
// folder and name from it and removes it before it starts anything.
inline constexpr wchar_t kEditorListVariable[] = L"TOLVANE_EDITOR_LIST";
inline constexpr wchar_t kUntitledEditorList[] = L"*";

// One pass over the list as it stands, in list order, with each entry's options and the list's
// first delay; waits only as those ask and for no message: every startable entry is started,
// and what was not comes back. Relative paths of the entries are taken from listFolder (the
// data file's folder; empty for none). The progress window names the list by listName.
std::vector<EntryOutcome> RunLaunchList(const launchlist::LaunchList& list, HWND owner,
                                        const std::wstring& listFolder, const std::wstring& listName = {});
// The same pass over some entries; the first entry started waits firstDelaySeconds more. (The
// editor's run of chosen rows marks them to run in the copy it hands to a run of its own.)
std::vector<EntryOutcome> RunEntries(const std::vector<launchlist::LaunchEntry>& entries, HWND owner,
                                     const std::wstring& listFolder, unsigned firstDelaySeconds = 0,
                                     const std::wstring& listName = {});

}  // namespace tolvane::startup
