// Completion in the path field on a folder of 20,000 files, against the floor of one
// FindFirstFileW of the same pattern; and on a name that matches nothing, against the same.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_clock.h"
#include "platform/unique.h"
#include "tolvane/window/editor_start.h"
#include "tolvane/window/path_fields.h"
#include "tolvane/startup/program.h"
#include "tolvane/window/frm_main.h"
#include "tolvane/window/main_window.h"

namespace startup = tolvane::startup;
namespace window = tolvane::window;

namespace {
// Sorts the run times and takes the middle one; with 21 runs that is index 10, the eleventh
// fastest.
template <typename F>
double MedianMs(int runs, F&& once) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double start = Now();
        once();
        times.push_back(Now() - start);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Each run opens one find handle for the pattern, and UniqueFind closes it at the end of the
// lambda, so the floor is one lookup plus one close.
double FindFirstFloor(const std::wstring& pattern) {
    return MedianMs(21, [&] {
        WIN32_FIND_DATAW data;
        platform::UniqueFind find(FindFirstFileW(pattern.c_str(), &data));
    });
}
}  // namespace

int wmain() {
    // The list view and standard control classes are registered before the main window is loaded,
    // because its controls are made from them.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"tolvane-completion-bench\\";
    CreateDirectoryW(folder.c_str(), nullptr);
    // Names run from file100000.txt to file119999.txt, all the same length. CREATE_NEW leaves any
    // file already there untouched, and UniqueFile closes each new handle at once.
    for (int i = 0; i < 20000; ++i) {
        const std::wstring name = folder + L"file" + std::to_wstring(100000 + i) + L".txt";
        platform::UniqueFile f(CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
    }
    startup::RecordProgramStart();
    const std::unique_ptr<window::FrmMain> form = window::LoadMainWindow();
    window::RestoreMainWindow(*form);
    HWND field = form->Control(window::Control::txtPracPath);
    // Each run first resets the field to the typed text, so every completion starts from the same
    // prefix and not from the previous run's result.
    auto complete = [&](const std::wstring& typed) {
        return MedianMs(21, [&] {
            SetWindowTextW(field, typed.c_str());
            window::CompleteFilePath(field);
        });
    };
    // The prefix file1199 matches file119900 to file119999, 100 of the 20,000 names; zzz matches
    // none.
    const std::wstring hit = folder + L"file1199";
    const std::wstring miss = folder + L"zzz";
    // The four measurements are printf arguments, so they run in an order the language leaves
    // unspecified.
    std::printf("completion in a folder of 20000 files (Wine, median ms): a name that matches %.2f vs FindFirstFileW "
                "%.2f; a name that matches nothing %.2f vs FindFirstFileW %.2f\n",
                complete(hit), FindFirstFloor(hit + L"*"), complete(miss), FindFirstFloor(miss + L"*"));
    for (int i = 0; i < 20000; ++i) DeleteFileW((folder + L"file" + std::to_wstring(100000 + i) + L".txt").c_str());
    RemoveDirectoryW(folder.c_str());
    return 0;
}
