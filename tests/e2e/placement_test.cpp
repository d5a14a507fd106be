// Windows put in their entries' places by a batch run and by F5, on a display that Wine sees as
// two monitors (tools/two-monitors: the primary 1024x768, a second 800x600 to its right).
#include <gtest/gtest.h>
#include <windows.h>

#include <psapi.h>

#include "platform/ansi.h"
#include "platform/registry.h"
#include "tests/e2e/driver.h"
#include "tests/test_files.h"
#include "tolvane/launchlist/data_file_codec.h"
#include "tolvane/resources/resource.h"

namespace launchlist = tolvane::launchlist;
using launchlist::LaunchEntry;
using launchlist::ScreenRect;
using launchlist::WindowPlace;

namespace tolvane::launchlist {
// Rectangles in a failure's message as their four numbers.
void PrintTo(const ScreenRect& r, std::ostream* os) {
    *os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}
}  // namespace tolvane::launchlist

namespace {

// Probe windows are looked up by this class; copies of the probe are then told apart only by the
// file name of their executable.
const wchar_t kProbeClass[] = L"TolvaneProbe";

// One monitor as GetMonitorInfoW reports it: name is its device name, rect the whole monitor and
// work its work area, all in screen coordinates. OnSecond copies the name and rect of the second
// one into each WindowPlace.
struct MonitorFacts {
    std::wstring name;
    ScreenRect rect, work;
};

ScreenRect FromRect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// Callback for EnumDisplayMonitors: data carries the vector that Monitors passes in, and returning
// TRUE lets the enumeration go on to the next monitor.
BOOL CALLBACK AddMonitor(HMONITOR handle, HDC, LPRECT, LPARAM data) {
    MONITORINFOEXW info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(handle, &info);
    auto& monitors = *reinterpret_cast<std::vector<MonitorFacts>*>(data);
    // The primary first.
    const MonitorFacts facts{info.szDevice, FromRect(info.rcMonitor), FromRect(info.rcWork)};
    // Putting the primary at the front is what lets the tests treat monitors_[0] as the primary
    // and monitors_[1] as the other one when there are two.
    if (info.dwFlags & MONITORINFOF_PRIMARY)
        monitors.insert(monitors.begin(), facts);
    else
        monitors.push_back(facts);
    return TRUE;
}

std::vector<MonitorFacts> Monitors() {
    std::vector<MonitorFacts> monitors;
    EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
    return monitors;
}

// Gives the full path of the process's executable, or an empty string when the process cannot be
// opened or queried. size goes in as the buffer length in characters and comes back as the path
// length.
std::wstring ImageOf(DWORD process) {
    platform::UniqueHandle handle(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process));
    wchar_t image[MAX_PATH] = L"";
    DWORD size = MAX_PATH;
    if (!handle || !QueryFullProcessImageNameW(handle.get(), 0, image, &size)) return {};
    return image;
}

// The probe window of the copy of the probe with this file name; nullptr when none shows.
HWND ProbeWindowOf(const std::wstring& fileName) {
    for (HWND window : e2e::FindTopLevelWindows(0, kProbeClass)) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        const std::wstring image = ImageOf(process);
        // A suffix match, with case as given: an image such as ...\tolvane places 1234\NOW.EXE
        // matches "NOW.EXE". The size check comes first because a shorter image would make the
        // start position wrap round, and compare throws for a position past the end. The first
        // matching window wins.
        if (image.size() >= fileName.size() && image.compare(image.size() - fileName.size(), fileName.size(), fileName) == 0)
            return window;
    }
    return nullptr;
}

ScreenRect RectOf(HWND window) {
    RECT rect{};
    // GetWindowRect gives the whole window in screen coordinates, frame included, and the tests
    // compare this directly with OnSecondScreen of the entry's place.
    GetWindowRect(window, &rect);
    return FromRect(rect);
}

// The window's rectangle once restored (Wine tells no other program's normal rectangle).
ScreenRect RestoredRectOf(HWND window) {
    // SW_SHOWNOACTIVATE puts the window back at its normal size and position without activating
    // it. The poll's result is not checked, so the rectangle is read in whatever state the window
    // has reached.
    ShowWindow(window, SW_SHOWNOACTIVATE);
    e2e::PollUntil(e2e::kDefaultTimeoutMs, [&] { return !IsIconic(window) && !IsZoomed(window); });
    return RectOf(window);
}

std::wstring MonitorNameOf(HWND window) {
    MONITORINFOEXW info{};
    info.cbSize = sizeof info;
    // MONITOR_DEFAULTTONULL gives no monitor for a window that is on no display. GetMonitorInfoW
    // then fails, and the zeroed info leaves the name empty, which matches no monitor's name.
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONULL), &info);
    return info.szDevice;
}

// Each test gets a folder of its own under the temp folder, named with the test process's id. It
// holds the probe copies, the list and the probe log, and TearDown ends everything that was
// started and removes the folder.
class Placement : public testing::Test {
protected:
    void SetUp() override {
        monitors_ = Monitors();
        // A fatal failure here skips the test body, but googletest still calls TearDown.
        ASSERT_EQ(monitors_.size(), 2u) << "these tests need two monitors: run them through tools/two-monitors";
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        folder_ = std::wstring(temp) + L"tolvane places " + std::to_wstring(GetCurrentProcessId()) + L"\\";
        // Clears anything left under the same name so that the probe log starts with no records.
        testfiles::RemoveTree(folder_);
        CreateDirectoryW(folder_.c_str(), nullptr);
        log_ = folder_ + L"probe.log";
        SetEnvironmentVariableW(L"TOLVANE_PROBE_LOG", log_.c_str());
    }
    void TearDown() override {
        // The order matters. Editors kept in started_ are ended first, then the process of every
        // probe window is terminated with up to 5 s to finish. The folder can only be removed once
        // no program started from it is still running.
        for (e2e::Program& program : started_) program.Kill();
        // What the runs started ends with the test.
        for (HWND window : e2e::FindTopLevelWindows(0, kProbeClass)) {
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            platform::UniqueHandle handle(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, process));
            if (handle) TerminateProcess(handle.get(), 1), WaitForSingleObject(handle.get(), 5000);
        }
        SetEnvironmentVariableW(L"TOLVANE_PROBE_LOG", nullptr);
        e2e::WaitUntilNoProcessIn(folder_);
        testfiles::RemoveTree(folder_);
    }

    // A copy of the probe under its own name, so that its window can be told from the others.
    std::wstring Probe(const std::wstring& fileName) const {
        const std::wstring path = folder_ + fileName;
        // Passing FALSE lets an existing copy of the same name be overwritten.
        CopyFileW((e2e::TestFolder() + L"\\PROBE.EXE").c_str(), path.c_str(), FALSE);
        return path;
    }

    // Starts a copy of the probe with a window, as the user would before the run, and waits for
    // the window; TearDown ends it.
    static bool StartWithWindow(const std::wstring& program, const std::wstring& fileName) {
        // commandLine is a non-const string because CreateProcessW may write into the command-line
        // buffer it is given.
        std::wstring commandLine = L"\"" + program + L"\" /window /stay=60000";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info{};
        if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
            return false;
        // Both handles are closed on return, and the probe keeps running until TearDown ends it.
        // fileName must be the file name at the end of program; otherwise the poll finds nothing
        // and this returns false.
        const platform::UniqueHandle process(info.hProcess), thread(info.hThread);
        return e2e::PollUntil(e2e::kDefaultTimeoutMs, [&] { return ProbeWindowOf(fileName) != nullptr; });
    }

    // A place on the second monitor as it is, in 96 DPI units from its corner.
    WindowPlace OnSecond(ScreenRect window, uint16_t limit = 10) const {
        // The place keeps the second monitor's name and rectangle as they are now; limit goes in
        // unchanged, 10 unless a test gives another.
        return {monitors_[1].name, monitors_[1].rect, window, limit};
    }
    ScreenRect OnSecondScreen(ScreenRect window) const {
        const ScreenRect& m = monitors_[1].rect;
        // Moves a rectangle given from the second monitor's corner into screen coordinates. With
        // that monitor at left 1024 and top 0, {100, 50, 500, 350} becomes {1124, 50, 1524, 350}.
        return {m.left + window.left, m.top + window.top, m.left + window.right, m.top + window.bottom};
    }

    static LaunchEntry Entry(const std::wstring& program, const std::wstring& arguments, uint8_t state,
                             std::optional<WindowPlace> place) {
        // Every entry gets an empty second field and kRun; only the place, if there is one, is
        // added to its options.
        LaunchEntry entry{program, L"", arguments, state, launchlist::kRun};
        entry.Options.Place = std::move(place);
        return entry;
    }

    std::wstring List(const std::vector<LaunchEntry>& rows) const {
        // Every call writes the same places.tvd, so when a test calls this twice only the last
        // list is kept.
        const std::wstring path = folder_ + L"places.tvd";
        testfiles::WriteBytes(path, launchlist::EncodeDataFile(rows, false, platform::ToAnsi).bytes);
        return path;
    }

    // A batch run of the list to its end, which shows no box.
    void RunToEnd(const std::wstring& list) {
        // -p with the quoted list path makes a batch run. code starts at 99, so an exit code that
        // is never filled in fails the check for 0.
        e2e::Program tolvane = e2e::Program::Start(L"TOLVANE.EXE", L"-p \"" + list + L"\"");
        DWORD code = 99;
        ASSERT_TRUE(tolvane.WaitForExit(e2e::kDefaultTimeoutMs, &code)) << "still running";
        EXPECT_EQ(code, 0u);
    }

    // started_ holds programs a test keeps running after its run; TearDown kills them first.
    std::vector<MonitorFacts> monitors_;
    std::wstring folder_, log_;
    std::vector<e2e::Program> started_;
};

}  // namespace

TEST_F(Placement, ABatchRunPutsEachWindowAtItsPlaceOnTheSecondMonitorAlsoWhenItAppearsLate) {
    const std::wstring now = Probe(L"NOW.EXE"), late = Probe(L"LATE.EXE");
    const ScreenRect nowPlace{100, 50, 500, 350}, latePlace{300, 200, 700, 560};
    // The late window comes 3 s after its start; the run starts the next entry meanwhile.
    RunToEnd(List({Entry(late, L"/busy=3000 /window /stay=60000", launchlist::kNormal, OnSecond(latePlace)),
                   Entry(now, L"/window /stay=60000", launchlist::kNormal, OnSecond(nowPlace))}));
    const std::vector<e2e::ProbeRecord> records = e2e::ReadProbeLog(log_);
    ASSERT_EQ(records.size(), 2u);
    // records[0] is taken as the late probe's start. The second start coming less than 3000 ms
    // after it shows that the run went on without waiting for the late window.
    EXPECT_LT(records[1].timeMs, records[0].timeMs + 3000) << "the run waited for the late window";
    HWND nowWindow = ProbeWindowOf(L"NOW.EXE"), lateWindow = ProbeWindowOf(L"LATE.EXE");
    ASSERT_NE(nowWindow, nullptr);
    ASSERT_NE(lateWindow, nullptr);
    EXPECT_EQ(RectOf(nowWindow), OnSecondScreen(nowPlace));
    EXPECT_EQ(RectOf(lateWindow), OnSecondScreen(latePlace));
    // The late window is also checked by monitor name, not only by its coordinates.
    EXPECT_EQ(MonitorNameOf(lateWindow), monitors_[1].name);
}

TEST_F(Placement, AMaximisedEntryIsMaximisedOnItsMonitorAndKeepsItsPlaceForRestoring) {
    const std::wstring big = Probe(L"BIG.EXE");
    const ScreenRect place{50, 60, 450, 360};
    // kMaximised with a place: the window is maximised on the place's monitor, and the place is
    // kept as its restored rectangle.
    RunToEnd(List({Entry(big, L"/window /stay=60000", launchlist::kMaximised, OnSecond(place))}));
    HWND window = ProbeWindowOf(L"BIG.EXE");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(IsZoomed(window));
    EXPECT_EQ(MonitorNameOf(window), monitors_[1].name);
    const ScreenRect rect = RectOf(window);
    const ScreenRect& work = monitors_[1].work;
    // It fills the work area, its frame past the edges as far as a maximised window's goes.
    EXPECT_LE(rect.left, work.left);
    EXPECT_GE(rect.right, work.right);
    EXPECT_LT(rect.left, work.left + 20);
    EXPECT_EQ(RestoredRectOf(window), OnSecondScreen(place));
}

TEST_F(Placement, AMinimisedWindowPlacedLateTakesNoFocus) {
    // A window of the test's own has the focus while the run goes on.
    HWND own = CreateWindowExW(0, L"STATIC", L"the user's window", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200,
                               nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(own, nullptr);
    // The system can refuse a change of foreground, so the poll makes sure this window has the
    // focus before the run starts.
    SetForegroundWindow(own);
    ASSERT_TRUE(e2e::PollUntil(e2e::kDefaultTimeoutMs, [&] { return GetForegroundWindow() == own; }));
    const std::wstring small = Probe(L"SMALL.EXE");
    const ScreenRect place{200, 100, 600, 400};
    RunToEnd(List({Entry(small, L"/busy=2000 /window /stay=60000", launchlist::kMinimised, OnSecond(place))}));
    HWND window = ProbeWindowOf(L"SMALL.EXE");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(IsIconic(window));
    EXPECT_EQ(MonitorNameOf(window), monitors_[1].name);
    // Placing the minimised window late must leave the foreground with the test's own window.
    EXPECT_EQ(GetForegroundWindow(), own) << "placing took the focus";
    EXPECT_EQ(RestoredRectOf(window), OnSecondScreen(place));
    DestroyWindow(own);
}

TEST_F(Placement, AWindowWhoseMonitorIsGoneGoesInsideThePrimaryMonitorsWorkArea) {
    const std::wstring lost = Probe(L"LOST.EXE");
    // A monitor far to the right that no longer exists, under a name none has.
    const WindowPlace gone{L"\\\\.\\DISPLAY9", {5000, 0, 6000, 800}, {900, 600, 1300, 900}, 10};
    RunToEnd(List({Entry(lost, L"/window /stay=60000", launchlist::kNormal, gone)}));
    HWND window = ProbeWindowOf(L"LOST.EXE");
    ASSERT_NE(window, nullptr);
    const ScreenRect rect = RectOf(window);
    const ScreenRect& work = monitors_[0].work;
    // The size survives the move: 1300 - 900 gives 400 wide and 900 - 600 gives 300 high. The four
    // checks below keep the whole window inside the primary's work area.
    EXPECT_EQ(rect.Width(), 400);
    EXPECT_EQ(rect.Height(), 300);
    EXPECT_GE(rect.left, work.left);
    EXPECT_GE(rect.top, work.top);
    EXPECT_LE(rect.right, work.right);
    EXPECT_LE(rect.bottom, work.bottom);
}

TEST_F(Placement, AWindowThatNeverAppearsIsNamedAsNotPlacedAndIsNoFailure) {
    const std::wstring quiet = Probe(L"QUIET.EXE");
    // This run shows a box, so it is started here rather than through RunToEnd. The probe gets no
    // /window.
    e2e::Program tolvane = e2e::Program::Start(
        L"TOLVANE.EXE",
        L"-p \"" + List({Entry(quiet, L"/stay=3000", launchlist::kNormal, OnSecond({0, 0, 100, 100}, 1))}) + L"\"");
    const auto summary = e2e::WaitForMessageBox(tolvane.ProcessId());
    ASSERT_TRUE(summary);
    // The box's text names the probe's path between two fixed lines of text.
    EXPECT_EQ(summary->text, L"次の項目は起動しましたが、ウィンドウを指定の位置に置けませんでした。\n\n" + quiet +
                                 L"\n1 秒のうちにウィンドウが現れませんでした。");
    ASSERT_TRUE(e2e::Press(summary->window, IDOK));
    DWORD code = 99;
    ASSERT_TRUE(tolvane.WaitForExit(e2e::kDefaultTimeoutMs, &code));
    // After OK, the run must still end with 0.
    EXPECT_EQ(code, 0u) << "a window not placed is no failure";
}

TEST_F(Placement, ADocumentsWindowIsThatOfTheProgramThatOpensIt) {
    // A document type of the test's own, opened by a copy of the probe.
    const wchar_t extension[] = L".tvplace", type[] = L"tvplacefile";
    const std::wstring opener = Probe(L"OPENER.EXE");
    platform::UniqueKey key;
    // The extension points to the type, and the type's open command runs the opener copy with the
    // document's path as %1.
    platform::CreateKey(HKEY_CLASSES_ROOT, extension, key);
    platform::WriteStringValue(key.get(), L"", type);
    platform::CreateKey(HKEY_CLASSES_ROOT, std::wstring(type) + L"\\shell\\open\\command", key);
    platform::WriteStringValue(key.get(), L"", L"\"" + opener + L"\" \"%1\"");
    key.reset();
    // The run gives the program the document alone: the probe takes its words from here.
    SetEnvironmentVariableW(L"TOLVANE_PROBE_WORDS", L"/window /stay=60000");
    const std::wstring document = folder_ + L"notes.tvplace";
    testfiles::WriteBytes(document, "x");
    const ScreenRect place{60, 70, 460, 370};
    RunToEnd(List({Entry(document, L"", launchlist::kNormal, OnSecond(place))}));
    SetEnvironmentVariableW(L"TOLVANE_PROBE_WORDS", nullptr);
    // The type and the variable are removed right after the run, before the first assertion of the
    // test body, so a failed check below leaves neither behind.
    platform::DeleteTree(HKEY_CLASSES_ROOT, extension);
    platform::DeleteTree(HKEY_CLASSES_ROOT, type);
    HWND window = ProbeWindowOf(L"OPENER.EXE");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(RectOf(window), OnSecondScreen(place));
}

TEST_F(Placement, AProgramThatRunsAlreadyHasItsWindowBroughtToTheFrontPlaced) {
    const std::wstring running = Probe(L"RUNNING.EXE");
    ASSERT_TRUE(StartWithWindow(running, L"RUNNING.EXE"));
    LaunchEntry entry = Entry(running, L"/window /stay=60000", launchlist::kNormal, OnSecond({10, 10, 410, 310}));
    // With BringToFront, the running copy's window is placed instead of a second copy being
    // started.
    entry.Options.IfAlreadyRunning = launchlist::IfRunning::BringToFront;
    RunToEnd(List({entry}));
    const std::vector<HWND> windows = e2e::FindTopLevelWindows(0, kProbeClass);
    EXPECT_EQ(windows.size(), 1u) << "nothing more was started";
    EXPECT_EQ(RectOf(ProbeWindowOf(L"RUNNING.EXE")), OnSecondScreen({10, 10, 410, 310}));
}

TEST_F(Placement, AProgramThatHandsOverToItsRunningInstanceHasThatInstancesWindowPlaced) {
    const std::wstring single = Probe(L"SINGLE.EXE");
    ASSERT_TRUE(StartWithWindow(single, L"SINGLE.EXE"));
    const ScreenRect place{150, 120, 550, 420};
    RunToEnd(List({Entry(single, L"/handover /window", launchlist::kNormal, OnSecond(place))}));
    // One record comes from the copy started by StartWithWindow and one from the start the run
    // made.
    ASSERT_EQ(e2e::ReadProbeLog(log_).size(), 2u) << "the second start ran and handed over";
    EXPECT_EQ(e2e::FindTopLevelWindows(0, kProbeClass).size(), 1u);
    EXPECT_EQ(RectOf(ProbeWindowOf(L"SINGLE.EXE")), OnSecondScreen(place));
}

TEST_F(Placement, F5InTheEditorPutsTheWindowAtItsPlace) {
    const std::wstring edited = Probe(L"EDITED.EXE");
    const ScreenRect place{20, 30, 420, 330};
    const std::wstring list = List({Entry(edited, L"/window /stay=60000", launchlist::kNormal, OnSecond(place))});
    // The list opens in the editor rather than in a batch run; keeping it in started_ lets
    // TearDown end it.
    started_.push_back(e2e::Program::Start(L"TOLVANE.EXE", L"\"" + list + L"\""));
    HWND main = e2e::WaitForMainWindow(started_.back().ProcessId(), L"TolvaneMainWindow");
    ASSERT_NE(main, nullptr);
    HWND listView = FindWindowExW(main, nullptr, L"SysListView32", nullptr);
    // F5 is posted to the list view as a key press followed by its release.
    PostMessageW(listView, WM_KEYDOWN, VK_F5, 1);
    PostMessageW(listView, WM_KEYUP, VK_F5, 0xC0000001);
    HWND window = nullptr;
    // The check repeats until the window both exists and is at its place, or the time runs out.
    ASSERT_TRUE(e2e::PollUntil(e2e::kDefaultTimeoutMs, [&] {
        window = ProbeWindowOf(L"EDITED.EXE");
        return window != nullptr && RectOf(window) == OnSecondScreen(place);
    })) << "the window is where its entry says";
    // The run ends without a box: the editor takes input again.
    ASSERT_TRUE(e2e::PollUntil(e2e::kDefaultTimeoutMs, [&] { return IsWindowEnabled(main) != FALSE; }));
    // No #32770 window means no box was shown.
    EXPECT_TRUE(e2e::FindTopLevelWindows(0, L"#32770").empty());
}
