/*
 * Tests of the main window's start, layout and stored settings. Each test first writes the values
 * the start reads with StoreValue, then opens the window through testsupport::OpenMainWindow into
 * the fixture's form. It then reads back client sizes, control rectangles, captions and fonts, and
 * what the window wrote to the store after a resize, a maximise or a mouse move. Left and Top are
 * stored in twips (1200 opens at 80 pixels), Width and Height in client pixels. The last two tests
 * run the window in a death-test child, which notes each message box it meets in a temp file that
 * the parent reads once the child has exited.
 */
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/failure.h"
#include "platform/unique.h"
#include "tests/win/support.h"
#include "tolvane/resources/resource.h"
#include "tolvane/startup/program.h"
#include "tolvane/window/frm_main.h"
#include "tolvane/window/geometry_rules.h"

namespace startup = tolvane::startup;
namespace window = tolvane::window;
using window::Control;
using testsupport::StoredValue;
using testsupport::StoreValue;

namespace {

class MainWindow : public testsupport::FormTest {
protected:
    // Each test stores what the start reads, then opens the window.
    MainWindow() : FormTest(kOpenedByTheTest) {}

    // GetClientRect always puts the client origin at 0, 0, so right and bottom are the width and
    // height.
    SIZE ClientSize() {
        RECT r;
        GetClientRect(form->hwnd, &r);
        return {r.right, r.bottom};
    }

    // GetWindowRect gives screen coordinates. Mapping both corners (a RECT is two POINTs) from the
    // screen, the null source, into the form gives the control's place in the form's client area,
    // the frame the layout numbers are written in.
    RECT Placed(Control c) {
        RECT r;
        GetWindowRect(Ctl(c), &r);
        MapWindowPoints(nullptr, form->hwnd, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

    // The control's enum value goes with each failure, so a mismatch names its control.
    void ExpectPlaced(Control c, LONG left, LONG top, LONG width, LONG height) {
        RECT r = Placed(c);
        EXPECT_EQ(r.left, left) << static_cast<int>(c);
        EXPECT_EQ(r.top, top) << static_cast<int>(c);
        EXPECT_EQ(r.right - r.left, width) << static_cast<int>(c);
        EXPECT_EQ(r.bottom - r.top, height) << static_cast<int>(c);
    }

    // Sizes the window so that its client area, not its outer rectangle, gets the wanted size; the
    // frame is the outer size less the client size. Say the outer size is 384 x 257 around a 368 x
    // 218 client: the frame adds 16 x 39, so asking for 500 x 300 sets 516 x 339. SetWindowPos
    // sends the size messages before it returns, so the layout and the stored size can be checked
    // right after.
    void ResizeClient(int width, int height) {
        RECT outer;
        GetWindowRect(form->hwnd, &outer);
        SIZE client = ClientSize();
        SetWindowPos(form->hwnd, nullptr, 0, 0, width + (outer.right - outer.left - client.cx),
                     height + (outer.bottom - outer.top - client.cy), SWP_NOMOVE | SWP_NOZORDER);
    }

    // Sent, not posted, so the window's handler runs before the call returns. The point is in the
    // target's client coordinates, and the real cursor does not move.
    static void MouseMoveOver(HWND target, int x = 2, int y = 2) {
        SendMessageW(target, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    }

    // Writes a placeholder over both values so that a later save shows as a change;
    // PositionWritten needs both to differ from it.
    static void ForgetPosition() {
        StoreValue(L"Position", L"Left", L"none");
        StoreValue(L"Position", L"Top", L"none");
    }

    static bool PositionWritten() {
        return StoredValue(L"Position", L"Left") != L"none" && StoredValue(L"Position", L"Top") != L"none";
    }
};

}  // namespace

TEST_F(MainWindow, FirstStartWritesTheVersionAndOpensAtTheDefaults) {
    form = testsupport::OpenMainWindow();
    // With an empty store the start writes the data version and nothing under Position: opening
    // alone saves no size or place.
    EXPECT_EQ(StoredValue(L"Data", L"Version"), L"102");
    EXPECT_TRUE(testsupport::ValueNames(L"Position").empty());
    // The default client size, used whenever no usable stored size is found.
    EXPECT_EQ(ClientSize().cx, 368);
    EXPECT_EQ(ClientSize().cy, 218);
    RECT outer;
    GetWindowRect(form->hwnd, &outer);
    EXPECT_EQ(outer.left, 80);  // 1200 twips at 96 DPI
    EXPECT_EQ(outer.top, 80);
    HWND list = Ctl(Control::lvwPracSoft);
    // The six default column widths from column 0 on; the hover test below names them PracPath,
    // WorkingFolder, Argument, WindowState, PracState and Options, in this order.
    const int widths[] = {90, 70, 20, 50, 40, 60};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(ListView_GetColumnWidth(list, i), widths[i]) << i;
    // With no stored sort, the key and the order both start at 0.
    EXPECT_EQ(form->sort.key, 0);
    EXPECT_EQ(form->sort.order, 0);
    EXPECT_TRUE(IsWindowVisible(form->hwnd));
    EXPECT_FALSE(form->startingUp);
    // The file association item starts unchecked.
    EXPECT_EQ(GetMenuState(GetMenu(form->hwnd), IDM_FILE_ASSOCIATION, MF_BYCOMMAND) & MF_CHECKED, 0u);
    wchar_t help[MAX_PATH];
    GetModuleFileNameW(nullptr, help, MAX_PATH);
    std::wstring expected(help);
    // The help file sits beside the executable: cutting after the last backslash keeps the folder
    // with its trailing separator.
    expected = expected.substr(0, expected.rfind(L'\\') + 1) + L"TOLVANE.HLP";
    EXPECT_EQ(startup::HelpFilePath, expected);
}

TEST_F(MainWindow, StoredGeometryIsRestoredButNotTheWindowState) {
    // Sizes are client pixels and places are twips: 1500 and 3000 twips, at 15 twips a pixel, open
    // the window at 100, 200.
    StoreValue(L"Position", L"Width", L"420");
    StoreValue(L"Position", L"Height", L"260");
    StoreValue(L"Position", L"Left", L"1500");
    StoreValue(L"Position", L"Top", L"3000");
    StoreValue(L"Position", L"WindowState", L"2");
    // ArgumentWidth sets column 2. PracStateWidth cannot be read as a number, so column 4 keeps
    // its default of 40.
    StoreValue(L"Position", L"ArgumentWidth", L"44");
    StoreValue(L"Position", L"PracStateWidth", L"junk");
    StoreValue(L"Data", L"SortKey", L"3");
    StoreValue(L"Data", L"SortOrder", L"1");
    form = testsupport::OpenMainWindow();
    EXPECT_EQ(ClientSize().cx, 420);
    EXPECT_EQ(ClientSize().cy, 260);
    RECT outer;
    GetWindowRect(form->hwnd, &outer);
    EXPECT_EQ(outer.left, 100);
    EXPECT_EQ(outer.top, 200);
    EXPECT_FALSE(IsZoomed(form->hwnd));
    EXPECT_EQ(ListView_GetColumnWidth(Ctl(Control::lvwPracSoft), 2), 44);
    EXPECT_EQ(ListView_GetColumnWidth(Ctl(Control::lvwPracSoft), 4), 40);
    EXPECT_EQ(form->sort.key, 3);
    EXPECT_EQ(form->sort.order, 1);
    // The restore itself wrote nothing back.
    EXPECT_EQ(StoredValue(L"Position", L"Width"), L"420");
    EXPECT_EQ(StoredValue(L"Position", L"WindowState"), L"2");
}

TEST_F(MainWindow, PositionOffEveryScreenFallsBackToTheDefault) {
    // -900000 and 900000 twips are -60000 and 60000 pixels, far from any monitor, so both give way
    // to the 80, 80 default.
    StoreValue(L"Position", L"Left", L"-900000");
    StoreValue(L"Position", L"Top", L"900000");
    form = testsupport::OpenMainWindow();
    RECT outer;
    GetWindowRect(form->hwnd, &outer);
    EXPECT_EQ(outer.left, 80);
    EXPECT_EQ(outer.top, 80);
}

TEST_F(MainWindow, ResizeLaysOutAndWritesStateAndSize) {
    form = testsupport::OpenMainWindow();
    ResizeClient(500, 300);
    // Edges follow the client size. At 500 x 300 the path box's top is 300 - 122 = 178 and its
    // width is 500 - 167 = 333, the same offsets the minimum test uses at every size. The list
    // keeps 8, 24 and takes 500 - 15 by 300 - 153.
    ExpectPlaced(Control::txtPracPath, 96, 178, 333, 19);
    ExpectPlaced(Control::cmdReference, 428, 178, 65, 19);
    ExpectPlaced(Control::lvwPracSoft, 8, 24, 485, 147);
    ExpectPlaced(Control::cmdAddition, 388, 274, 57, 25);
    ExpectPlaced(Control::fraWindowState, 8, 250, 241, 41);
    // The option buttons keep their twip places inside the frame: 2280, 240 twips → 152, 16.
    ExpectPlaced(Control::optWindowState2, 8 + 152, 250 + 16, 81, 17);
    ExpectPlaced(Control::optWindowState0, 8 + 8, 250 + 16, 65, 17);
    // The resize writes the new client size in pixels and the normal state as 0.
    EXPECT_EQ(StoredValue(L"Position", L"Width"), L"500");
    EXPECT_EQ(StoredValue(L"Position", L"Height"), L"300");
    EXPECT_EQ(StoredValue(L"Position", L"WindowState"), L"0");
}

// Resizing stops at the layout's minimum client area, which is still written. How the layout
// stops on a smaller client area is in the native layout table.
TEST_F(MainWindow, ResizeStopsAtTheMinimumAndWritesThatSize) {
    form = testsupport::OpenMainWindow();
    // The smallest client area the layout allows; every case below is measured against it.
    const window::PixelSize minimum = window::MainWindowMinimumClient();
    struct Case {
        int width, height;
        LONG expectedWidth, expectedHeight;
    };
    // A width or height below the minimum is raised to it on its own: both at once, only the
    // width, only the height, and the minimum itself, which passes unchanged.
    const Case cases[] = {
        {150, 200, minimum.width, minimum.height},
        {150, 300, minimum.width, 300},
        {500, 100, 500, minimum.height},
        {minimum.width, minimum.height, minimum.width, minimum.height},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        ResizeClient(c.width, c.height);
        const LONG w = c.expectedWidth, h = c.expectedHeight;
        EXPECT_EQ(ClientSize().cx, w);
        EXPECT_EQ(ClientSize().cy, h);
        // The store receives the clamped size, not the size asked for.
        EXPECT_EQ(StoredValue(L"Position", L"Width"), std::to_wstring(w));
        EXPECT_EQ(StoredValue(L"Position", L"Height"), std::to_wstring(h));
        // The pass ran to its end.
        ExpectPlaced(Control::cmdReference, w - 72, h - 122, 65, 19);
        ExpectPlaced(Control::txtPracPath, 96, h - 122, w - 167, 19);
        ExpectPlaced(Control::lvwPracSoft, 8, 24, w - 15, h - 153);
        ExpectPlaced(Control::cmdChange, w - 52, h - 26, 47, 25);  // the table's last step
        // A label keeps its top and right edge; it may widen leftward to hold its text.
        const RECT label = Placed(Control::lblPracPath);
        EXPECT_EQ(label.top, h - 120);
        EXPECT_EQ(label.bottom, h - 103);
        EXPECT_EQ(label.right, 97);
        EXPECT_LE(label.left, 16);
    }
    // What a drag of the border is limited by.
    MINMAXINFO info{};
    // Asks the window for its tracking limits as a border drag would. The ptMinTrackSize it fills
    // must equal the outer size of a window whose client is exactly the minimum.
    SendMessageW(form->hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    ResizeClient(minimum.width, minimum.height);
    RECT outer;
    GetWindowRect(form->hwnd, &outer);
    EXPECT_EQ(info.ptMinTrackSize.x, outer.right - outer.left);
    EXPECT_EQ(info.ptMinTrackSize.y, outer.bottom - outer.top);
}

// Stored values that would give a window the user cannot use or reach open at the first start's
// size and place; usable ones near the limits are kept.
TEST_F(MainWindow, UnusableStoredGeometryOpensAtTheDefaults) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    // The primary monitor's work area, the area left free by taskbars; the cases place the window
    // against its edges.
    GetMonitorInfoW(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT work = monitor.rcWork;
    const window::PixelSize minimum = window::MainWindowMinimumClient();
    // 15 twips a pixel, as the default's 1200 twips opening at 80 pixels shows; stored places are
    // in twips.
    auto twips = [](LONG pixels) { return std::to_wstring(pixels * 15); };
    // Each start is slow under Wine, so each case pairs a size with a place.
    struct Case {
        const wchar_t* name;
        std::wstring width, height, left, top;  // empty: not stored
        LONG clientWidth, clientHeight, x, y;
    };
    // Every case falls back to the default 368 x 218 at 80, 80, except two. The minimum size with
    // its caption still reachable is kept as stored. In the last case a bad width alone gives way
    // to 368, while the height of 300 and the place of 1500, 3000 twips (100, 200 pixels) stay.
    const Case cases[] = {
        {L"zero size, above the screen", L"0", L"0", L"1200", twips(work.top - 200), 368, 218, 80, 80},
        {L"negative size, one pixel above the screen", L"-500", L"-500", L"1200", twips(work.top - 1), 368, 218, 80,
         80},
        {L"size 1, left 1e11", L"1", L"1", L"100000000000", L"1200", 368, 218, 80, 80},
        {L"size 1e11, top 1e11", L"100000000000", L"100000000000", L"1200", L"100000000000", 368, 218, 80, 80},
        {L"1e11 as an exponent, place 0 and -500", L"1e11", L"1e11", L"0", L"-500", 368, 218, 80, 80},
        {L"as large as the work area, a few pixels of caption", std::to_wstring(work.right - work.left),
         std::to_wstring(work.bottom - work.top), twips(work.right - 5), L"1200", 368, 218, 80, 80},
        {L"just under the minimum", std::to_wstring(minimum.width - 1), std::to_wstring(minimum.height - 1), L"",
         L"", 368, 218, 80, 80},
        {L"the minimum, partly off the left with the caption reachable", std::to_wstring(minimum.width),
         std::to_wstring(minimum.height), twips(work.left - 100), twips(work.top), minimum.width, minimum.height,
         work.left - 100, work.top},
        {L"one size bad", L"0", L"300", L"1500", L"3000", 368, 300, 100, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts clean: the previous window goes first, then the whole store is cleared,
        // and only the values a case gives are stored; an empty string leaves that value out.
        form.reset();
        testsupport::ClearSettings();
        if (!c.width.empty()) StoreValue(L"Position", L"Width", c.width);
        if (!c.height.empty()) StoreValue(L"Position", L"Height", c.height);
        if (!c.left.empty()) StoreValue(L"Position", L"Left", c.left);
        if (!c.top.empty()) StoreValue(L"Position", L"Top", c.top);
        form = testsupport::OpenMainWindow();
        EXPECT_EQ(ClientSize().cx, c.clientWidth);
        EXPECT_EQ(ClientSize().cy, c.clientHeight);
        RECT outer;
        GetWindowRect(form->hwnd, &outer);
        EXPECT_EQ(outer.left, c.x);
        EXPECT_EQ(outer.top, c.y);
        // The fallback is not written back: the store keeps what it had until the user acts.
        if (!c.width.empty()) {
            EXPECT_EQ(StoredValue(L"Position", L"Width"), c.width);
        }
    }
}

TEST_F(MainWindow, MaximiseWritesOnlyTheStateAndMinimiseNothing) {
    form = testsupport::OpenMainWindow();
    // The resize writes 400 x 250 and the normal state. ForgetPosition then sets Left and Top to
    // the placeholder, so the mouse check below starts from it.
    ResizeClient(400, 250);
    ForgetPosition();
    // Maximising writes state 2 and keeps the normal size of 400 x 250 in the store, though the
    // maximised client is larger.
    ShowWindow(form->hwnd, SW_MAXIMIZE);
    EXPECT_EQ(StoredValue(L"Position", L"WindowState"), L"2");
    EXPECT_EQ(StoredValue(L"Position", L"Width"), L"400");
    EXPECT_EQ(StoredValue(L"Position", L"Height"), L"250");
    // A move over the form while maximised saves no place.
    MouseMoveOver(form->hwnd, 300, 10);
    EXPECT_FALSE(PositionWritten());  // not in the normal state

    // Restoring writes the state back as 0 and leaves the size alone.
    ShowWindow(form->hwnd, SW_RESTORE);
    EXPECT_EQ(StoredValue(L"Position", L"WindowState"), L"0");
    EXPECT_EQ(StoredValue(L"Position", L"Width"), L"400");

    // A placeholder state, so any write made while minimising would replace it.
    StoreValue(L"Position", L"WindowState", L"untouched");
    ShowWindow(form->hwnd, SW_MINIMIZE);
    EXPECT_EQ(StoredValue(L"Position", L"WindowState"), L"untouched");
    EXPECT_EQ(StoredValue(L"Position", L"Width"), L"400");
}

TEST_F(MainWindow, MouseMovementSavesThePositionOverTheListedAreasOnly) {
    form = testsupport::OpenMainWindow();
    struct Case {
        const char* name;
        HWND target;
        POINT at;
        bool saves;
    };
    // Both rectangles are in the form's client coordinates, so the label and frame cases send the
    // move to the form itself at a point inside each one. Inside the label the move saves; inside
    // the frame it does not.
    const RECT frame = Placed(Control::fraWindowState);
    const RECT label = Placed(Control::lblPracPath);
    const Case cases[] = {
        {"form", form->hwnd, {360, 2}, true},
        {"label (through to the form)", form->hwnd, {label.left + 5, label.top + 5}, true},
        {"frame (through to the form)", form->hwnd, {frame.left + 3, frame.top + 30}, false},
        {"txtPracPath", Ctl(Control::txtPracPath), {2, 2}, true},
        {"txtWorkingFolder", Ctl(Control::txtWorkingFolder), {2, 2}, true},
        {"txtArgument", Ctl(Control::txtArgument), {2, 2}, true},
        {"cmdReference", Ctl(Control::cmdReference), {2, 2}, true},
        {"cmdAddition", Ctl(Control::cmdAddition), {2, 2}, true},
        {"lvwPracSoft", Ctl(Control::lvwPracSoft), {20, 40}, true},
        {"chkPractice", Ctl(Control::chkPractice), {2, 2}, false},
        {"optWindowState(1)", Ctl(Control::optWindowState1), {2, 2}, false},
    };
    // Each case starts from the placeholder, so a save shows as both values changed.
    for (const Case& c : cases) {
        ForgetPosition();
        MouseMoveOver(c.target, c.at.x, c.at.y);
        EXPECT_EQ(PositionWritten(), c.saves) << c.name;
    }
    // A window that was never moved saves its place in twips: the default 80, 80 pixels is written
    // as 1200, 1200.
    ForgetPosition();
    MouseMoveOver(form->hwnd, 360, 2);
    EXPECT_EQ(StoredValue(L"Position", L"Left"), L"1200");
    EXPECT_EQ(StoredValue(L"Position", L"Top"), L"1200");
}

TEST_F(MainWindow, MouseOverTheListSavesTheColumnWidths) {
    form = testsupport::OpenMainWindow();
    HWND list = Ctl(Control::lvwPracSoft);
    // Only columns 0 and 3 are changed, through the list view itself. One move over the list
    // writes all six widths, the others at their defaults of 70, 20, 40 and 60.
    ListView_SetColumnWidth(list, 0, 150);
    ListView_SetColumnWidth(list, 3, 33);
    MouseMoveOver(list, 20, 40);
    EXPECT_EQ(StoredValue(L"Position", L"PracPathWidth"), L"150");
    EXPECT_EQ(StoredValue(L"Position", L"WorkingFolderWidth"), L"70");
    EXPECT_EQ(StoredValue(L"Position", L"ArgumentWidth"), L"20");
    EXPECT_EQ(StoredValue(L"Position", L"WindowStateWidth"), L"33");
    EXPECT_EQ(StoredValue(L"Position", L"PracStateWidth"), L"40");
    EXPECT_EQ(StoredValue(L"Position", L"OptionsWidth"), L"60");
}

TEST_F(MainWindow, ControlsCarryTheirCaptionsAndScaledFonts) {
    form = testsupport::OpenMainWindow();
    struct Case {
        Control control;
        const wchar_t* caption;
    };
    const Case cases[] = {
        {Control::lblPracFile, L"実行ソフト(&S)"},   {Control::lblPracPath, L"実行パス(&P)："},
        {Control::cmdReference, L"参照(&R)..."},     {Control::lblWorkingFolder, L"作業フォルダ(&W)："},
        {Control::lblArgument, L"引数(&G)："},       {Control::fraWindowState, L"ウィンドウ状態(&I)"},
        {Control::optWindowState0, L"普通(&N)"},     {Control::optWindowState1, L"最大化(&M)"},
        {Control::optWindowState2, L"最小化(&U)"},   {Control::chkPractice, L"実行する(&A)"},
        {Control::cmdAddition, L"追加(&D)"},
    };
    // The change button's caption is checked apart from the loop, so its font is not measured.
    wchar_t change[32];
    GetWindowTextW(Ctl(Control::cmdChange), change, 32);
    EXPECT_STREQ(change, L"変更(&C)");
    for (const Case& c : cases) {
        wchar_t text[64];
        GetWindowTextW(Ctl(c.control), text, 64);
        EXPECT_STREQ(text, c.caption);
        LOGFONTW lf{};
        // WM_GETFONT gives the control's font handle, and GetObjectW copies its LOGFONT. A
        // negative lfHeight is the character height in pixels: 13 for 10 points at 96 DPI (10 x 96
        // / 72 = 13.3).
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(Ctl(c.control), WM_GETFONT, 0, 0)), sizeof lf, &lf);
        // A label whose text is wider than any box it can have takes a smaller font (TextFit).
        if (c.control == Control::lblWorkingFolder) {
            // A third smaller than 13 is about 8.7, so -9 is the smallest height allowed.
            EXPECT_LE(lf.lfHeight, -9) << "at most a third smaller";
            EXPECT_GE(lf.lfHeight, -13) << "10 points at 96 DPI at most";
        } else {
            EXPECT_EQ(lf.lfHeight, -13) << "10 points at 96 DPI";
        }
        // Every control's font, the shrunken one too, uses the Shift-JIS character set.
        EXPECT_EQ(lf.lfCharSet, SHIFTJIS_CHARSET);
    }
    wchar_t caption[32];
    GetWindowTextW(form->hwnd, caption, 32);
    EXPECT_STREQ(caption, L"Tolvane");
    // The normal-state option and the run check box start checked.
    EXPECT_EQ(SendMessageW(Ctl(Control::optWindowState0), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(Ctl(Control::chkPractice), BM_GETCHECK, 0, 0), BST_CHECKED);
}

// A death-test child's notes go through a file in the temp folder: under Wine the parent does
// not receive the child's stderr, so a stderr matcher would pass whatever the child wrote.
static std::wstring ReportLogPath() {
    // A fixed name in the temp folder, so the child writes and the parent reads the same file
    // without passing a path.
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + L"tolvane-report-test.txt";
}

static void NoteInReportLog(const char* token) {
    // Each note opens the file for appending, creating it on the first note, and closes it when
    // the call returns, so each note is written before the child goes on.
    platform::UniqueFile log(
        CreateFileW(ReportLogPath().c_str(), FILE_APPEND_DATA, 0, nullptr, OPEN_ALWAYS, 0, nullptr));
    DWORD written;
    // No terminating zero is written, so the notes read back as one string, such as "[ok][ok]".
    WriteFile(log.get(), token, static_cast<DWORD>(strlen(token)), &written, nullptr);
}

// What the child noted; the file goes.
static std::string TakeReportLog() {
    std::string text;
    {
        // The inner braces close the file before it is deleted. A file that is missing because the
        // child noted nothing reads as an empty string.
        platform::UniqueFile log(
            CreateFileW(ReportLogPath().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        char buffer[64];
        DWORD read = 0;
        while (log && ReadFile(log.get(), buffer, sizeof buffer, &read, nullptr) && read > 0) text.append(buffer, read);
    }
    DeleteFileW(ReportLogPath().c_str());
    return text;
}

TEST_F(MainWindow, ExitAndTheCloseBoxEndTheProgramWithoutAQuestion) {
    for (UINT message : {static_cast<UINT>(WM_COMMAND), static_cast<UINT>(WM_CLOSE)}) {
        SCOPED_TRACE(message);
        // Clears the log so that notes from the previous message's child do not mix with this
        // one's.
        DeleteFileW(ReportLogPath().c_str());
        // The child opens the window, notes [open] and sends either the File menu's exit or a
        // close. The window must end the process with code 0, because the ExitProcess(3) that
        // follows would fail the exit check.
        EXPECT_EXIT(
            {
                // Noted when asked, before the answer: a Cancel that ends the program anyway
                // still shows.
                platform::SetMessageBoxAnswerer([](const platform::MessageBoxCall&) {
                    NoteInReportLog("[asked]");
                    return IDCANCEL;
                });
                form = testsupport::OpenMainWindow();
                NoteInReportLog("[open]");
                SendMessageW(form->hwnd, message, message == WM_COMMAND ? IDM_FILE_EXIT : 0, 0);
                ExitProcess(3);
            },
            testing::ExitedWithCode(0), "");
        // Only "[open]" means no message box was asked for between that note and the end.
        EXPECT_EQ(TakeReportLog(), "[open]") << "no question on the way out";
    }
}

// Runs in the death-test child: notes each box as [ok] or [bad] in a file the parent reads.
static void FailUnexpectedly() {
    // The three boxes in the order expected: a general message, then the failure's number 53, then
    // its text. Each must be titled Tolvane and have OK with an error icon.
    static const std::wstring expected[] = {
        L"想定していないエラーが発生しました。\n終了します。\nNO.0", L"53", L"missing thing"};
    // Static, like the expected texts, so the capture-less answerer can count the boxes; the bound
    // of 3 keeps a fourth box from reading past the array.
    static size_t shown = 0;
    platform::SetMessageBoxAnswerer([](const platform::MessageBoxCall& call) {
        const bool ok = shown < 3 && call.text == expected[shown] && call.title == L"Tolvane" &&
                        call.flags == (MB_OK | MB_ICONERROR);
        ++shown;
        NoteInReportLog(ok ? "[ok]" : "[bad]");
        return IDOK;
    });
    const auto form = testsupport::OpenMainWindow();
    // The Failure thrown inside Guarded must lead to the three boxes and an exit with code 0
    // within it, since a return would reach ExitProcess(3).
    startup::Guarded([] { throw platform::Failure(53, L"missing thing"); });
    ExitProcess(3);
}

TEST_F(MainWindow, UnexpectedFailureShowsThreeBoxesAndEnds) {
    DeleteFileW(ReportLogPath().c_str());
    EXPECT_EXIT(FailUnexpectedly(), testing::ExitedWithCode(0), "");
    // One [ok] for each expected box. A wrong box notes [bad], and a missing or extra box changes
    // the count.
    EXPECT_EQ(TakeReportLog(), "[ok][ok][ok]");
}
