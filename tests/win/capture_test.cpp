// File › 開いているウィンドウから追加: the real dialog over probe programs' windows, driven from
// its owner's WM_ENTERIDLE, and the rows it adds.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/unique.h"
#include "platform/window.h"
#include "tests/test_files.h"
#include "tests/win/support.h"
#include "tolvane/launchlist/data_file.h"
#include "tolvane/paths/path_rules.h"
#include "tolvane/places/monitors.h"
#include "tolvane/places/shown_windows.h"
#include "tolvane/resources/resource.h"
#include "tolvane/window/file_commands.h"
#include "tolvane/window/frm_main.h"

namespace tolvane::launchlist {
// Readable rows in failure messages, with their places.
static void PrintTo(const LaunchEntry& e, std::ostream* out) {
    *out << testing::PrintToString(e.PracPath) << " " << testing::PrintToString(e.WorkingFolder) << " "
         << testing::PrintToString(e.Argument) << " " << int{e.WindowState} << " " << int{e.PracState};
    // Only entries with a place print the " at ... of ..." part; the other rows stop after the two
    // states, so a row that lost its place is visible in a failure message.
    if (!e.Options.Place) return;
    const ScreenRect& w = e.Options.Place->Window;
    const ScreenRect& m = e.Options.Place->MonitorRect;
    *out << " at " << w.left << "," << w.top << "," << w.right << "," << w.bottom << " of "
         << testing::PrintToString(e.Options.Place->Monitor) << " " << m.left << "," << m.top << "," << m.right << ","
         << m.bottom;
}
}  // namespace tolvane::launchlist

namespace launchlist = tolvane::launchlist;
namespace places = tolvane::places;
using launchlist::LaunchEntry;
using launchlist::ScreenRect;

namespace {

// Shared by Probe::Window and MoveTo. Each polls in 20 ms sleeps until its condition holds or
// 20000 ms have passed.
constexpr ULONGLONG kDeadlineMs = 20000;

std::wstring OwnProgram() {
    std::wstring path(MAX_PATH, L'\0');
    // GetModuleFileNameW returns the count of characters copied, so the resize drops the unused
    // NULs. Callers compare this path and take its folder, where PROBE.EXE is looked for.
    path.resize(GetModuleFileNameW(nullptr, path.data(), MAX_PATH));
    return path;
}

// A probe program showing a window with its own caption; ended with the test.
class Probe {
public:
    Probe(const std::wstring& program, const std::wstring& title, const std::wstring& flags) {
        // The caption comes after /title= and the test's flags, such as /min or /hang, are
        // appended as given.
        std::wstring command = L"\"" + program + L"\" /window /stay=120000 /title=" + title + L" " + flags;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = SW_SHOWNOACTIVATE;  // the editor stays in front
        PROCESS_INFORMATION info{};
        // On failure process_ stays empty and id stays 0. Running() is then false, so Window()
        // returns after its first search instead of waiting out the deadline, and the destructor
        // does nothing.
        if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) return;
        process_.reset(info.hProcess);
        // Wrapped only so that the thread handle is closed when the constructor ends; nothing here
        // uses it.
        const platform::UniqueHandle thread(info.hThread);
        id = info.dwProcessId;
    }
    ~Probe() {
        // The probe's window must not outlive the test, so the process is ended and waited on for
        // up to 10 s.
        if (!process_) return;
        TerminateProcess(process_.get(), 0);
        WaitForSingleObject(process_.get(), 10000);
    }
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;

    // True while a process was started and its handle is not yet signalled.
    bool Running() const { return process_ && WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT; }

    // Its shown window once `ready` holds for it; nullptr after the deadline.
    HWND Window(const std::function<bool(HWND)>& ready = [](HWND) { return true; }) const {
        const ULONGLONG end = GetTickCount64() + kDeadlineMs;
        for (;;) {
            // The search matches on the probe's process id, visibility and the caller's predicate,
            // for example IsIconic for a probe started minimised.
            const HWND found = platform::FindTopLevelWindow([&](HWND w) {
                DWORD process = 0;
                GetWindowThreadProcessId(w, &process);
                return process == id && IsWindowVisible(w) && ready(w);
            });
            // The loop stops on a match, when the probe has exited, or at the deadline; in the
            // last two cases the result is nullptr.
            if (found != nullptr || !Running() || GetTickCount64() >= end) return found;
            // Waits at most 20 ms, waking early if a message arrives for this thread.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        }
    }

    DWORD id = 0;

private:
    platform::UniqueHandle process_;
};

// The dialog's steps, one each time its modal loop waits for the user. A step that fails clears
// the rest: the dialog is then cancelled at the next wait.
std::deque<std::function<void(HWND)>> steps;

LRESULT CALLBACK IdleWatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    // The owner gets WM_ENTERIDLE with MSGF_DIALOGBOX when the modal dialog's loop has emptied its
    // queue, and lParam is the dialog. Keys a step posts are therefore handled before the next
    // step runs.
    if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX) {
        const HWND dialog = reinterpret_cast<HWND>(lParam);
        // A step that failed cleared the queue, so this cancels the dialog and the test continues
        // after the menu command returns.
        if (steps.empty()) {
            ADD_FAILURE() << "the dialog still waits after the last step";
            EndDialog(dialog, IDCANCEL);
        } else {
            // The step is moved out and popped before it runs. A step that clears `steps`
            // therefore does not destroy the function object it is executing.
            const std::function<void(HWND)> step = std::move(steps.front());
            steps.pop_front();
            step(dialog);
        }
    }
    // Every message, WM_ENTERIDLE included, still reaches the form's own procedure.
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

// A key as the keyboard gives it to the focused control, through the dialog's own loop.
void PressKey(HWND target, WPARAM key) {
    // Posted rather than sent, so the keys pass through the dialog's loop: its dialog handling
    // turns Enter and Escape into the default button and Cancel. The lParam values are a repeat
    // count of 1, and for the key-up also the previous-state and transition bits.
    PostMessageW(target, WM_KEYDOWN, key, 1);
    PostMessageW(target, WM_KEYUP, key, 0xC0000001);
}

// One dialog row as read back. The caption comes from column 0 and the program from column 1;
// image stays -1 until it is read with LVIF_IMAGE.
struct Row {
    std::wstring title, program;
    bool ticked = false;
    int image = -1;
};

std::wstring ItemText(HWND list, int row, int column) {
    // Texts of 1024 characters or more come back cut to fit the buffer.
    wchar_t text[1024] = L"";
    ListView_GetItemText(list, row, column, text, 1024);
    return text;
}

std::vector<Row> Rows(HWND list) {
    std::vector<Row> rows;
    for (int i = 0; i < ListView_GetItemCount(list); ++i) {
        LVITEMW item{};
        item.mask = LVIF_IMAGE;
        item.iItem = i;
        ListView_GetItem(list, &item);
        rows.push_back({ItemText(list, i, 0), ItemText(list, i, 1), ListView_GetCheckState(list, i) != 0, item.iImage});
    }
    return rows;
}

// The first row with that caption wins; -1 means no row has it, and the steps treat that as a
// failure.
int RowTitled(const std::vector<Row>& rows, const std::wstring& title) {
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].title == title) return static_cast<int>(i);
    return -1;
}

std::vector<int> Ticked(HWND list) {
    std::vector<int> ticked;
    for (int i = 0; i < ListView_GetItemCount(list); ++i)
        if (ListView_GetCheckState(list, i)) ticked.push_back(i);
    return ticked;
}

// Focuses the row and ticks it with Space, as the user does.
void TickWithSpace(HWND list, int row) {
    // Clearing selection and focus on every row (-1) first means Space acts on this one row only
    // and not on rows selected earlier.
    ListView_SetItemState(list, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_SetItemState(list, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    PressKey(list, VK_SPACE);
}

std::wstring Text(HWND window) { return platform::WindowText(window); }

class Capture : public testsupport::ListTest {
protected:
    void SetUp() override {
        ListTest::SetUp();
        const std::wstring own = OwnProgram();
        // PROBE.EXE is taken from the folder of the running test program.
        probe_ = own.substr(0, own.find_last_of(L'\\') + 1) + L"PROBE.EXE";
        // The process id in the name keeps parallel test runs from sharing a log. The environment
        // variable reaches each probe because CreateProcessW is given no environment of its own,
        // so the probes inherit this one.
        log_ = testfiles::TempPath((L"capture probes " + std::to_wstring(GetCurrentProcessId()) + L".log").c_str());
        SetEnvironmentVariableW(L"TOLVANE_PROBE_LOG", log_.c_str());
        // Subclass id 1 routes the form's idle messages to IdleWatch. The steps are cleared in
        // case an earlier test left some behind.
        SetWindowSubclass(form->hwnd, IdleWatch, 1, 0);
        steps.clear();
    }
    void TearDown() override {
        // Removed before ListTest::TearDown, while form->hwnd is still valid.
        RemoveWindowSubclass(form->hwnd, IdleWatch, 1);
        steps.clear();
        SetEnvironmentVariableW(L"TOLVANE_PROBE_LOG", nullptr);
        DeleteFileW(log_.c_str());
        ListTest::TearDown();
    }

    // A caption no other test's window has.
    static std::wstring Title(const wchar_t* name) {
        // For example, name "a" in process 4321 gives "capture-a-4321".
        return std::wstring(L"capture-") + name + L"-" + std::to_wstring(GetCurrentProcessId());
    }

    // Opens the capture through its menu command, the steps driving the dialog; false when a
    // step was left undone.
    bool CaptureThrough(std::deque<std::function<void(HWND)>> script) {
        // The form is brought to the front and pending messages pumped, so the dialog opens over
        // it with nothing queued ahead.
        SetForegroundWindow(form->hwnd);
        Pump();
        steps = std::move(script);
        // SendMessageW returns only after the modal dialog closes, so every step runs inside this
        // call.
        SendMessageW(form->hwnd, WM_COMMAND, MAKEWPARAM(IDM_FILE_CAPTURE, 0), 0);
        Pump();
        // Steps left over mean the dialog closed before reaching them.
        return steps.empty();
    }

    // The row a window becomes: the probe's program in its folder, the state and the place.
    static LaunchEntry Expected(const Probe& probe, uint8_t state, const std::optional<launchlist::WindowPlace>& place) {
        // The working folder is the folder of the process's image. The argument stays empty
        // because the dialog cannot read another program's arguments, and the start state is
        // always kRun.
        const std::wstring image = places::ImageOfProcess(probe.id);
        LaunchEntry entry{image, tolvane::paths::GetFolderPart(image), L"", state, launchlist::kRun};
        entry.Options.Place = place;
        return entry;
    }

    std::wstring probe_, log_;
};

// Moves a probe's window and waits until it is there.
bool MoveTo(HWND window, const ScreenRect& rect) {
    // SWP_NOACTIVATE keeps the editor in front. The window's rectangle is then polled, because the
    // move is compared only once GetWindowRect reports it.
    SetWindowPos(window, nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    const ULONGLONG end = GetTickCount64() + kDeadlineMs;
    for (;;) {
        RECT now{};
        GetWindowRect(window, &now);
        if (places::ToScreenRect(now) == rect) return true;
        if (GetTickCount64() >= end) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}

launchlist::WindowPlace PlaceOfRect(const ScreenRect& rect) {
    const std::vector<places::Monitor> monitors = places::CurrentMonitors();
    // The expected place uses the same monitor choice as the capture: the monitor MonitorOfRect
    // picks for the rectangle, with the rectangle placed on it.
    return places::PlaceOnMonitor(monitors[places::MonitorOfRect(monitors, rect)], rect);
}

}  // namespace

TEST_F(Capture, TwoTickedWindowsBecomeRowsAfterTheChosenRowAndSurviveASave) {
    const Probe a(probe_, Title(L"a"), L""), b(probe_, Title(L"b"), L"");
    const HWND windowA = a.Window(), windowB = b.Window();
    ASSERT_TRUE(windowA != nullptr && windowB != nullptr) << "the probes' windows did not appear";
    // The two rectangles differ, so a place copied from the wrong window would fail the
    // comparison.
    const ScreenRect rectA{40, 30, 360, 250}, rectB{220, 140, 620, 420};
    ASSERT_TRUE(MoveTo(windowA, rectA) && MoveTo(windowB, rectB));
    Load({{L"C:\\FIRST.EXE", L"", L"", launchlist::kNormal, launchlist::kRun},
          {L"C:\\LAST.EXE", L"", L"", launchlist::kNormal, launchlist::kRun}});
    // With row 0 chosen, the captured rows must land at indexes 1 and 2, ahead of C:\LAST.EXE.
    Select({0});
    ASSERT_TRUE(IsWindowVisible(form->hwnd));
    testsupport::RecordedPrompts prompts;  // none expected; a box would only keep the dialog

    int rowA = -1, rowB = -1;
    ASSERT_TRUE(CaptureThrough({
        [&](HWND dialog) {
            EXPECT_EQ(Text(dialog), L"開いているウィンドウから追加");
            EXPECT_EQ(Text(GetDlgItem(dialog, IDC_CAPTURE_NOTE)),
                      L"引数はほかのプログラムから読み取れないため、空のままになります。");
            const HWND list = GetDlgItem(dialog, IDC_CAPTURE_LIST);
            EXPECT_EQ(GetFocus(), list) << "the keyboard starts in the list";
            EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_FOCUSED), 0);
            EXPECT_EQ(ListView_GetNextItem(list, -1, LVNI_SELECTED), 0);
            const std::vector<Row> rows = Rows(list);
            const int images = ImageList_GetImageCount(ListView_GetImageList(list, LVSIL_SMALL));
            for (const Row& row : rows) {
                EXPECT_FALSE(tolvane::paths::EqualIgnoringCase(row.program, OwnProgram())) << "the editor's own window";
                EXPECT_FALSE(row.program.empty());
                EXPECT_TRUE(row.image >= 0 && row.image < images) << testing::PrintToString(row.title);
                EXPECT_FALSE(row.ticked);
            }
            rowA = RowTitled(rows, Title(L"a"));
            rowB = RowTitled(rows, Title(L"b"));
            if (rowA < 0 || rowB < 0) {
                ADD_FAILURE() << "the probes' rows are missing";
                // Ends the step and empties the queue, so the next idle cancels the dialog.
                return steps.clear();
            }
            EXPECT_TRUE(tolvane::paths::EqualIgnoringCase(rows[static_cast<size_t>(rowA)].program, probe_))
                << testing::PrintToString(rows[static_cast<size_t>(rowA)].program);
            TickWithSpace(list, rowA);
        },
        [&](HWND dialog) {
            const HWND list = GetDlgItem(dialog, IDC_CAPTURE_LIST);
            // This runs only after the posted Space has been handled, one idle later.
            EXPECT_EQ(Ticked(list), std::vector<int>{rowA}) << "Space ticks the focused row";
            TickWithSpace(list, rowB);
        },
        [&](HWND dialog) {
            const HWND list = GetDlgItem(dialog, IDC_CAPTURE_LIST);
            EXPECT_EQ(Ticked(list).size(), 2u);
            // Enter with two rows ticked takes the default button and adds both rows.
            PressKey(list, VK_RETURN);
        },
    }));
    EXPECT_TRUE(prompts.boxes.empty());

    // In the order of the dialog's rows, after the chosen row, and chosen themselves.
    const LaunchEntry first = Expected(a, launchlist::kNormal, PlaceOfRect(rectA));
    const LaunchEntry second = Expected(b, launchlist::kNormal, PlaceOfRect(rectB));
    // The added rows follow the dialog's order: if A was listed above B, A comes first.
    const std::vector<LaunchEntry> added = rowA < rowB ? std::vector{first, second} : std::vector{second, first};
    // Two loaded rows plus two captured rows.
    ASSERT_EQ(form->list.Count(), 4u);
    EXPECT_EQ(form->list.At(1), added[0]);
    EXPECT_EQ(form->list.At(2), added[1]);
    EXPECT_EQ(form->list.At(3).PracPath, L"C:\\LAST.EXE");
    EXPECT_TRUE(form->list.ListChanged);
    EXPECT_EQ(Text(form->hwnd), L"*無題 - Tolvane");
    std::vector<int> selected;
    for (int i = ListView_GetNextItem(List(), -1, LVNI_SELECTED); i >= 0; i = ListView_GetNextItem(List(), i, LVNI_SELECTED))
        selected.push_back(i);
    // Only the new rows stay selected.
    EXPECT_EQ(selected, (std::vector<int>{1, 2}));

    // Saved and opened again, places included.
    const std::vector<LaunchEntry> before = form->list.Entries();
    const std::wstring file = testfiles::TempPath(L"captured.tvd");
    ASSERT_TRUE(launchlist::WriteDataFile(file, form->list, false, form->hwnd));
    // Reopening replaces the list from the file, so equality shows that the states and places were
    // written and read back.
    tolvane::window::OpenListFile(*form, file);
    EXPECT_EQ(form->list.Entries(), before);
    DeleteFileW(file.c_str());
}

TEST_F(Capture, MinimisedAndMaximisedWindowsGiveTheirState) {
    const Probe small(probe_, Title(L"min"), L"/min"), large(probe_, Title(L"max"), L"");
    // Waits until the probe's window is iconic, not merely shown.
    const HWND minimised = small.Window([](HWND w) { return IsIconic(w) != 0; });
    // Maximised once it is shown: a window that maximised itself at its first show had its
    // first rectangle back a moment later under Wine, still marked maximised.
    const HWND maximised = large.Window();
    ASSERT_TRUE(minimised != nullptr && maximised != nullptr) << "the probes' windows did not appear";
    ShowWindow(maximised, SW_MAXIMIZE);
    ASSERT_TRUE(IsZoomed(maximised));
    const std::vector<places::Monitor> monitors = places::CurrentMonitors();
    // Places are taken before the dialog opens, from the same monitor list the comparisons use.
    const std::optional<launchlist::WindowPlace> placeMin = places::PlaceOfWindow(minimised, monitors);
    const std::optional<launchlist::WindowPlace> placeMax = places::PlaceOfWindow(maximised, monitors);
    // Windows tells a minimised window's normal rectangle; Wine tells none of another program's
    // window, and then its row has no place rather than its icon's.
    ASSERT_TRUE(placeMax);
    RECT icon{};
    GetWindowRect(minimised, &icon);
    // Compared only where the host reports a place for the minimised window.
    if (placeMin) {
        EXPECT_NE(places::TargetRect(monitors[places::ChooseMonitor(monitors, *placeMin)], *placeMin),
                  places::ToScreenRect(icon))
            << "a minimised window's place is where it is restored, not where its icon is";
    }

    int rowMin = -1, rowMax = -1;
    ASSERT_TRUE(CaptureThrough({[&](HWND dialog) {
        const HWND list = GetDlgItem(dialog, IDC_CAPTURE_LIST);
        const std::vector<Row> rows = Rows(list);
        rowMin = RowTitled(rows, Title(L"min"));
        rowMax = RowTitled(rows, Title(L"max"));
        // A failed assertion leaves only this lambda. The queue is already empty, so the next idle
        // cancels the dialog.
        ASSERT_TRUE(rowMin >= 0 && rowMax >= 0);
        ListView_SetCheckState(list, rowMax, TRUE);
        ListView_SetCheckState(list, rowMin, TRUE);
        // BM_CLICK on OK; ticks set directly count the same as ticks made with Space.
        SendDlgItemMessageW(dialog, IDOK, BM_CLICK, 0, 0);
    }}));

    // No row was chosen: the new rows go last, in the dialog's order.
    const LaunchEntry min = Expected(small, launchlist::kMinimised, placeMin);
    const LaunchEntry max = Expected(large, launchlist::kMaximised, placeMax);
    // The list is compared whole: with no row chosen, the rows are appended, in the order the
    // dialog listed them.
    const std::vector<LaunchEntry> expected = rowMin < rowMax ? std::vector{min, max} : std::vector{max, min};
    EXPECT_EQ(form->list.Entries(), expected);
}

TEST_F(Capture, AHungWindowIsOfferedAtOnceAndNothingIsAddedWithoutATickOrOnEscape) {
    // The probe stops answering once its window shows; the dialog opens while it still hangs.
    const Probe hung(probe_, Title(L"hung"), L"/hang");
    ASSERT_NE(hung.Window(), nullptr);
    Load({{L"C:\\FIRST.EXE", L"", L"", launchlist::kNormal, launchlist::kRun}});
    const std::vector<LaunchEntry> before = form->list.Entries();
    testsupport::RecordedPrompts prompts;
    ASSERT_TRUE(CaptureThrough({
        [&](HWND dialog) {
            // The hung probe is still running at the first idle, so the dialog opened without
            // waiting for its window to answer.
            EXPECT_TRUE(hung.Running());
            const HWND list = GetDlgItem(dialog, IDC_CAPTURE_LIST);
            EXPECT_GE(RowTitled(Rows(list), Title(L"hung")), 0);
            // Nothing is ticked yet, so Enter must show the box recorded below and keep the dialog
            // open.
            PressKey(list, VK_RETURN);
        },
        [&](HWND dialog) {
            ASSERT_EQ(prompts.boxes.size(), 1u) << "Enter with nothing ticked says so";
            EXPECT_NE(prompts.boxes[0].text.find(L"チェックを付けてください"), std::wstring::npos);
            const HWND list = GetDlgItem(dialog, IDC_CAPTURE_LIST);
            EXPECT_EQ(GetFocus(), list);
            // Row 0 is ticked only to show that Escape discards ticks.
            ListView_SetCheckState(list, 0, TRUE);
            PressKey(list, VK_ESCAPE);
        },
    }));
    EXPECT_EQ(form->list.Entries(), before);
    EXPECT_FALSE(form->list.ListChanged);
    // The caption has no leading "*" because the list stayed unchanged.
    EXPECT_EQ(Text(form->hwnd), L"Tolvane");
}
