// Opening the largest list in the editor window and sorting it on each column, under Wine,
// beside the start of an empty editor (process start to visible window) in the same run.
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
#include "tests/e2e/driver.h"
#include "tolvane/launchlist/data_file.h"
#include "tolvane/window/editor_start.h"
#include "tolvane/window/file_commands.h"
#include "tolvane/startup/program.h"
#include "tolvane/window/frm_main.h"
#include "tolvane/window/main_window.h"
#include "tolvane/window/list_editing.h"

namespace launchlist = tolvane::launchlist;
namespace startup = tolvane::startup;
namespace window = tolvane::window;

namespace {
// UpdateWindow paints any invalid region at once, and pumping then drains what waits, so the
// timings include the paint and the messages it caused.
void Paint(const window::FrmMain& form) {
    UpdateWindow(form.hwnd);
    platform::PumpWaitingMessages();
}

}  // namespace

int wmain() {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring path = std::wstring(temp) + L"tolvane-open-bench.tvd";
    {
        launchlist::LaunchList list;
        list.AddRead(LargestList());
        if (!launchlist::WriteDataFile(path, list, false, nullptr)) return 1;
    }

    std::vector<double> starts;
    // Each start is a separate process, timed until its main window exists and then killed; the
    // median of five is the third fastest.
    for (int i = 0; i < 5; ++i) {
        const double start = Now();
        e2e::Program editor = e2e::Program::Start(L"TOLVANE.EXE", L"");
        e2e::WaitForMainWindow(editor.ProcessId(), L"TolvaneMainWindow", 30000);
        starts.push_back(Now() - start);
        editor.Kill();
    }

    startup::RecordProgramStart();
    const std::unique_ptr<window::FrmMain> form = window::LoadMainWindow();
    window::RestoreMainWindow(*form);
    // Every file dialog is answered with the benchmark file, so the open command below loads it
    // without any user input.
    platform::SetFileDialogAnswerer([&](const platform::FileDialogCall&) { return std::optional<std::wstring>(path); });
    double start = Now();
    window::mnuFileOpen_Click(*form);
    Paint(*form);
    const double open = Now() - start;
    std::printf("open %zu rows (Wine): %.0f ms from the menu command to the list painted; empty editor start %.0f ms\n",
                form->list.Count(), open, Median(starts));
    // The columns 0 to 4 are printed as 1 to 5. Each click sorts the list left by the previous
    // sort, and the time includes painting.
    for (int column = 0; column < 5; ++column) {
        start = Now();
        window::lvwPracSoft_ColumnClick(*form, column);
        Paint(*form);
        std::printf("  sort on column %d: %.0f ms\n", column + 1, Now() - start);
    }
    DeleteFileW(path.c_str());
    return 0;
}
