#pragma once
// The batch launcher: starts every entry of the list marked to run, then tells what failed.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "tolvane/launchlist/launch_list.h"

namespace tolvane::startup {

// An entry that could not be started, for the run's summary.
struct StartFailure {
    std::wstring path;    // as the entry holds it
    std::wstring reason;  // one line for the user
};

// One pass over the list as it stands, in list order; waits for nothing it starts and for no
// message: every startable entry is started, and what failed comes back. Relative paths of the
// entries are taken from listFolder (the data file's folder; empty for none).
std::vector<StartFailure> RunLaunchList(const launchlist::LaunchList& list, HWND owner,
                                        const std::wstring& listFolder);

// Starts one file: a program itself, a document through its associated program. The reason
// it could not be started, or nothing when it started.
std::optional<std::wstring> StartEntry(const std::wstring& path, int showCommand, std::wstring workingFolder,
                                       const std::wstring& arguments, HWND owner, const std::wstring& listFolder);

// One message that names every entry that could not be started; nothing when none failed.
void ReportStartFailures(const std::vector<StartFailure>& failures, HWND owner);

}  // namespace tolvane::startup
