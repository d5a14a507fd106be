// Writes the sample launch list with the program's own WriteDataFile:
//   make_demo.exe PATH
// It starts programs that every Windows (and Wine) has, in each window state, one of them a
// document through its association, and keeps one entry that is not run.
#include <windows.h>

#include <cstdio>

#include "tolvane/launchlist/data_file.h"

namespace launchlist = tolvane::launchlist;

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fputs("usage: make_demo PATH\n", stderr);
        return 2;
    }
    using launchlist::LaunchEntry;
    launchlist::LaunchList list;
    list.AddRead({
        LaunchEntry{L"C:\\Windows\\System32\\notepad.exe", L"", L"", launchlist::kNormal, launchlist::kRun},
        LaunchEntry{L"C:\\Windows\\win.ini", L"C:\\Windows", L"", launchlist::kMaximised, launchlist::kRun},
        LaunchEntry{L"C:\\Windows\\System32\\winver.exe", L"", L"", launchlist::kMinimised, launchlist::kRun},
        LaunchEntry{L"C:\\Windows\\System32\\cmd.exe", L"C:\\", L"/k echo Tolvane", launchlist::kNormal,
                    launchlist::kStop},
    });
    return launchlist::WriteDataFile(argv[1], list, false, nullptr) ? 0 : 1;
}
