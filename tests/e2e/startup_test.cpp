// TOLVANE started as a user starts it: first start, restart, second start, failure report.
#include <gtest/gtest.h>

#include "platform/registry.h"
#include "tests/e2e/driver.h"
#include "tests/e2e/registry_tree.h"
#include "tolvane/resources/resource.h"

namespace {

// Window class that the tests pass to WaitForMainWindow to find the editor by process, and that
// the failure test expects to find no window of once the process has ended.
const wchar_t kMainClass[] = L"TolvaneMainWindow";
// SetUp and TearDown delete this whole node, and one test deletes it mid-run, so anything found
// under it afterwards was written by the program started later.
const wchar_t kNode[] = L"Software\\VB and VBA Program Settings\\Morvik";
// Key whose subkeys are the sections, such as Data and Position, that Stored reads.
const std::wstring kProduct = std::wstring(kNode) + L"\\Tolvane";

// Returns nullopt when the section key cannot be opened, so a check can tell a section that was
// never written from a value that was. Otherwise it returns what ReadStringValue gives for the
// key.
std::optional<std::wstring> Stored(const std::wstring& section, const std::wstring& key) {
    platform::UniqueKey k = platform::OpenKey(HKEY_CURRENT_USER, kProduct + L"\\" + section);
    if (!k) return std::nullopt;
    return platform::ReadStringValue(k.get(), key);
}

// A client rectangle's left and top are zero, so right and bottom are its width and height; a
// failed call leaves both zero.
SIZE ClientSize(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    return {r.right, r.bottom};
}

// Puts the pointer in the screen's corner farthest from the window's normal place: a window that
// appears under it gets a mouse move, and a mouse move over the editor saves its position.
void PointerAwayFrom(HWND window) {
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    // rcNormalPosition is used because the window is minimised when this runs, and it still holds
    // the restored place. Example: on a 1920×1080 screen, a normal rectangle centred at (300, 200)
    // sends the pointer to (1919, 1079).
    GetWindowPlacement(window, &wp);
    const RECT& r = wp.rcNormalPosition;
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    SetCursorPos((r.left + r.right) / 2 < width / 2 ? width - 1 : 0, (r.top + r.bottom) / 2 < height / 2 ? height - 1 : 0);
}

// Every test starts with no stored settings and leaves none behind, because the node is deleted
// both before and after it.
class Startup : public testing::Test {
protected:
    void SetUp() override { platform::DeleteTree(HKEY_CURRENT_USER, kNode); }
    void TearDown() override { platform::DeleteTree(HKEY_CURRENT_USER, kNode); }
};

}  // namespace

TEST_F(Startup, FirstStartAndRestartKeepTheSize) {
    {
        e2e::Program tolvane = e2e::Program::Start(L"TOLVANE.EXE", L"");
        HWND window = e2e::WaitForMainWindow(tolvane.ProcessId(), kMainClass);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(e2e::WindowText(window), L"Tolvane");
        // With nothing stored, the first start shows a 368×218 client area and writes Version at
        // once, but writes no Position until it exits.
        EXPECT_EQ(ClientSize(window).cx, 368);
        EXPECT_EQ(ClientSize(window).cy, 218);
        EXPECT_EQ(Stored(L"Data", L"Version"), L"102");
        EXPECT_FALSE(Stored(L"Position", L"Width"));

        // The user makes the window larger, then leaves through Exit.
        RECT outer{};
        GetWindowRect(window, &outer);
        // Only the outer size grows, and the borders stay the same, so the client area grows by
        // the same amounts: 368+100=468 and 218+50=268, as the stored values below expect.
        SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left + 100, outer.bottom - outer.top + 50,
                     SWP_NOMOVE | SWP_NOZORDER);
        // Leaves the way a user does, through the Exit command, so the exit code and the stored
        // size come from that path.
        e2e::PostCommand(window, IDM_FILE_EXIT);
        // Starts at 99, so an exit code that is never filled in fails the check for 0.
        DWORD code = 99;
        ASSERT_TRUE(tolvane.WaitForExit(e2e::kDefaultTimeoutMs, &code));
        EXPECT_EQ(code, 0u);
        EXPECT_EQ(Stored(L"Position", L"Width"), L"468");
        EXPECT_EQ(Stored(L"Position", L"Height"), L"268");
    }
    // The first Program went out of scope above; this start must read the 468×268 size that it
    // stored.
    e2e::Program again = e2e::Program::Start(L"TOLVANE.EXE", L"");
    HWND window = e2e::WaitForMainWindow(again.ProcessId(), kMainClass);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(ClientSize(window).cx, 468);
    EXPECT_EQ(ClientSize(window).cy, 268);
}

// A shortcut set to start maximised: the first show changes the size, and the controls are
// laid out for the size shown, not the one restored before it.
TEST_F(Startup, AFirstShowMaximisedIsLaidOutForThatSize) {
    // The fourth argument is the show command the process is started with, as a shortcut set to
    // maximised would give it.
    e2e::Program tolvane = e2e::Program::Start(L"TOLVANE.EXE", L"", L"", SW_SHOWMAXIMIZED);
    HWND window = e2e::WaitForMainWindow(tolvane.ProcessId(), kMainClass);
    ASSERT_NE(window, nullptr);
    // Maximising happens at the first show, which can come after the window is found, so this
    // polls rather than reading once.
    const bool zoomed = e2e::PollUntil(e2e::kDefaultTimeoutMs, [&] { return IsZoomed(window) != FALSE; });
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    GetWindowPlacement(window, &wp);
    // If the window is not zoomed, the message reports the show command, the style and the client
    // width, which show how far the show got.
    ASSERT_TRUE(zoomed) << "show " << wp.showCmd << " style " << std::hex << GetWindowLongW(window, GWL_STYLE) << " client " << std::dec << ClientSize(window).cx;
    // Waits for the window to answer, so the layout for the first show is done before anything is
    // measured.
    ASSERT_TRUE(e2e::WaitUntilAnswering(window)) << "the start has ended";
    const SIZE client = ClientSize(window);
    // A width above the default of 368 shows that the size being measured is the maximised one.
    ASSERT_GT(client.cx, 368);
    auto placed = [&](int id) {
        RECT r{};
        GetWindowRect(GetDlgItem(window, id), &r);
        // A RECT is two POINTs in a row, so mapping two points turns the control's screen
        // rectangle into coordinates in the main window's client area.
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
        return r;
    };
    const RECT add = placed(IDC_CMD_ADDITION);
    // The Add button is anchored to the bottom-right corner. Example: with a 1920-wide client area
    // its left edge is at 1808.
    EXPECT_EQ(add.left, client.cx - 112);
    EXPECT_EQ(add.top, client.cy - 26);
    const RECT list = placed(IDC_LVW_PRAC_SOFT);
    // The list keeps a 7-unit right margin and a 129-unit bottom margin at any client size.
    EXPECT_EQ(list.right, client.cx - 7);
    EXPECT_EQ(list.bottom, client.cy - 129);
    EXPECT_FALSE(Stored(L"Position", L"Width")) << "the normal size is not the maximised one";
}

TEST_F(Startup, SecondStartBringsTheEditorForwardAndEndsWithoutWriting) {
    e2e::Program first = e2e::Program::Start(L"TOLVANE.EXE", L"");
    HWND window = e2e::WaitForMainWindow(first.ProcessId(), kMainClass);
    ASSERT_NE(window, nullptr);
    // What the first start writes is written before its window answers.
    ASSERT_TRUE(e2e::WaitUntilAnswering(window)) << "the start has ended";
    // Minimised, so the test can see the second start restore the editor.
    ShowWindow(window, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(window));
    // Without this, a restored window that appears under the pointer would get a mouse move and
    // save its position, which would leave a key behind.
    PointerAwayFrom(window);
    // Deleted after the first start has written its settings, so any key found later was written
    // by the second start.
    platform::DeleteTree(HKEY_CURRENT_USER, kNode);

    e2e::Program second = e2e::Program::Start(L"TOLVANE.EXE", L"");
    DWORD code = 99;
    // The second start must end by itself with code 0, after handing over to the running editor.
    ASSERT_TRUE(second.WaitForExit(e2e::kDefaultTimeoutMs, &code));
    EXPECT_EQ(code, 0u);
    // The restore happens in the first process, some time after the second one exits, so this
    // polls every 50 ms up to the timeout.
    for (DWORD waited = 0; IsIconic(window) && waited < e2e::kDefaultTimeoutMs; waited += 50) Sleep(50);
    EXPECT_FALSE(IsIconic(window)) << "the editor is restored";
    EXPECT_EQ(GetForegroundWindow(), window);
    // On failure, the message prints everything written under the node.
    EXPECT_FALSE(platform::OpenKey(HKEY_CURRENT_USER, kNode)) << "the second start wrote: " << testing::PrintToString(e2e::RegistrySnapshot(kNode));
    EXPECT_TRUE(first.Running());
    // "#32770" is the window class of dialogs and message boxes, so the running editor must not
    // have put one up.
    EXPECT_EQ(e2e::FindTopLevelWindows(first.ProcessId(), L"#32770").size(), 0u);
}

TEST_F(Startup, RefusedSettingsWriteIsReportedInThreeBoxes) {
    // A volatile application node refuses the lasting section key that "Version" needs.
    platform::UniqueKey node;
    // The key stays open in node for the whole test, and TearDown deletes the tree. The program's
    // write then fails while it reads its settings at start.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kNode, 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS,
                              nullptr, node.put(), nullptr),
              ERROR_SUCCESS);
    e2e::Program tolvane = e2e::Program::Start(L"TOLVANE.EXE", L"");
    // The first two texts are checked exactly; the third box is only checked for a description
    // that is not empty.
    const std::wstring expected[] = {
        L"想定していないエラーが発生しました。\n終了します。\nNO.0", L"5", L""};
    for (int i = 0; i < 3; ++i) {
        auto box = e2e::WaitForMessageBox(tolvane.ProcessId());
        ASSERT_TRUE(box) << "box " << i;
        EXPECT_EQ(box->title, L"Tolvane");
        if (i < 2) {
            EXPECT_EQ(box->text, expected[i]);
        } else {
            EXPECT_FALSE(box->text.empty()) << "the description";
        }
        EXPECT_EQ(e2e::ButtonIds(box->window), std::vector<int>{IDOK});
        EXPECT_EQ(e2e::MessageBoxIcon(box->window), e2e::BoxIcon::Error);
        // Each box must be closed before the next WaitForMessageBox, or that call could find the
        // same box again.
        ASSERT_TRUE(e2e::Press(box->window, IDOK));
        ASSERT_TRUE(e2e::WaitUntilGone(box->window));
    }
    ASSERT_TRUE(tolvane.WaitForExit());
    // After the third box, the process has ended without leaving a main window.
    EXPECT_TRUE(e2e::FindTopLevelWindows(tolvane.ProcessId(), kMainClass).empty());
}
