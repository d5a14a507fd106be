// Opening a list in the editor with the entries' icons and without them, under Wine: the time
// from the menu command to the list painted, and with icons also to the icons of the shown
// rows known. A list of 1,000 rows of programs, folders and missing files, and the largest list.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_clock.h"
#include "bench/bench_rows.h"
#include "platform/message_loop.h"
#include "platform/prompts.h"
#include "tolvane/launchlist/data_file.h"
#include "tolvane/window/editor_start.h"
#include "tolvane/window/file_commands.h"
#include "tolvane/paths/path_fs.h"
#include "tolvane/startup/program.h"
#include "tolvane/window/frm_main.h"
#include "tolvane/window/main_window.h"
#include "tolvane/window/list_icons.h"

namespace launchlist = tolvane::launchlist;
namespace startup = tolvane::startup;
namespace window = tolvane::window;

namespace {
void Pump() {
    platform::PumpWaitingMessages();
}

// The window painted, without taking the messages that wait (the icons' answers among them).
void Paint(const window::FrmMain& form) {
    UpdateWindow(form.hwnd);
    UpdateWindow(form.Control(window::Control::lvwPracSoft));
}

// 1,000 rows: each a different program of the system folder, the same program, a missing file
// or a folder, in turn.
std::vector<launchlist::LaunchEntry> MixedList() {
    wchar_t system[MAX_PATH], windows[MAX_PATH];
    GetSystemDirectoryW(system, MAX_PATH);
    GetWindowsDirectoryW(windows, MAX_PATH);
    std::vector<std::wstring> programs;
    tolvane::paths::DirectorySearch search(std::wstring(system) + L"\\*.exe", 0);
    for (std::wstring name = search.Next(); !name.empty() && programs.size() < 250; name = search.Next())
        programs.push_back(std::wstring(system) + L"\\" + name);
    std::vector<launchlist::LaunchEntry> rows;
    for (size_t i = 0; i < 1000; ++i) {
        std::wstring path;
        switch (i % 4) {
            case 0: path = programs.empty() ? L"notepad.exe" : programs[(i / 4) % programs.size()]; break;
            case 1: path = std::wstring(windows) + L"\\notepad.exe"; break;
            case 2: path = L"C:\\tolvane-bench-nosuch\\" + std::to_wstring(i) + L".exe"; break;
            case 3: path = windows; break;
        }
        rows.push_back({path, L"", L"", launchlist::kNormal, launchlist::kRun});
    }
    return rows;
}

// Whether every shown row has its image.
bool ShownIconsKnown(window::FrmMain& form) {
    HWND list = form.Control(window::Control::lvwPracSoft);
    const int first = ListView_GetTopIndex(list);
    const int last = std::min(first + ListView_GetCountPerPage(list), ListView_GetItemCount(list));
    for (int row = first; row < last; ++row) {
        LVITEMW item{};
        item.mask = LVIF_IMAGE;
        item.iItem = row;
        ListView_GetItem(list, &item);
        if (item.iImage == window::ListIcons::kNeutralImage) return false;
    }
    return true;
}

struct Times {
    double painted = 0, known = 0;
};

// One open of the file; icons fresh (nothing known) or none at all.
Times Open(window::FrmMain& form, bool icons) {
    HWND list = form.Control(window::Control::lvwPracSoft);
    form.icons.reset();
    if (icons) form.icons = std::make_unique<window::ListIcons>(list, form.hwnd);
    form.list.ListChanged = false;
    Times times;
    const double start = Now();
    window::mnuFileOpen_Click(form);
    Paint(form);
    times.painted = Now() - start;
    if (icons) {
        const double end = start + 30000;
        while (!ShownIconsKnown(form) && Now() < end) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
            Pump();
        }
        times.known = Now() - start;
    }
    Pump();
    return times;
}

void Measure(window::FrmMain& form, const char* name, const std::vector<launchlist::LaunchEntry>& rows) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring path = std::wstring(temp) + L"tolvane-icons-bench.tvd";
    {
        launchlist::LaunchList file;
        file.AddRead(rows);
        if (!launchlist::WriteDataFile(path, file, false, nullptr)) return;
    }
    platform::SetFileDialogAnswerer([&](const platform::FileDialogCall&) { return std::optional<std::wstring>(path); });
    std::vector<double> plain, painted, known;
    for (int i = 0; i < 7; ++i) {
        // Alternating which goes first, so that neither always finds the other's leftovers.
        if (i % 2 == 0) plain.push_back(Open(form, false).painted);
        const Times times = Open(form, true);
        painted.push_back(times.painted);
        known.push_back(times.known);
        if (i % 2 != 0) plain.push_back(Open(form, false).painted);
    }
    const double without = Median(plain), with = Median(painted);
    std::printf("open %s (%zu rows, Wine): without icons %.1f ms to painted; with icons %.1f ms to painted (%.2fx), "
                "%.1f ms to the shown rows' icons known\n",
                name, rows.size(), without, with, with / without, Median(known));
    DeleteFileW(path.c_str());
}
}  // namespace

int wmain() {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    const platform::ComApartment com;  // as the program's start
    startup::RecordProgramStart();
    const std::unique_ptr<window::FrmMain> form = window::LoadMainWindow();
    window::RestoreMainWindow(*form);
    Measure(*form, "a mixed list", MixedList());
    Measure(*form, "the largest list", LargestList());
    return 0;
}
