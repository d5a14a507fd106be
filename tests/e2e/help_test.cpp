// The Help menu reaches the system's help engine with the program's help file, and the
// engine goes away with the program.
#include <gtest/gtest.h>

#include "platform/registry.h"
#include "tests/e2e/driver.h"
#include "tolvane/resources/resource.h"

namespace {
const wchar_t kNode[] = L"Software\\VB and VBA Program Settings\\Morvik";

HWND WaitForHelpWindow(DWORD timeoutMs) {
    for (DWORD waited = 0; waited < timeoutMs; waited += 50) {
        for (HWND w : e2e::FindTopLevelWindows(0, L"MS_WINHELP")) return w;
        Sleep(50);
    }
    return nullptr;
}
}  // namespace

TEST(Help, ContentsOpenInTheEngineAndCloseWithTheProgram) {
    platform::DeleteTree(HKEY_CURRENT_USER, kNode);
    e2e::Program tolvane = e2e::Program::Start(L"TOLVANE.EXE", L"");
    HWND window = e2e::WaitForMainWindow(tolvane.ProcessId(), L"TolvaneMainWindow");
    ASSERT_NE(window, nullptr);
    // F1 is the contents command's accelerator.
    PostMessageW(window, WM_KEYDOWN, VK_F1, 1);
    PostMessageW(window, WM_KEYUP, VK_F1, 0xC0000001);
    HWND help = WaitForHelpWindow(e2e::kDefaultTimeoutMs);
    ASSERT_NE(help, nullptr) << "no help engine window";
    // A missing or unreadable file would bring the engine's own question box.
    Sleep(1000);
    EXPECT_TRUE(e2e::FindTopLevelWindows(0, L"#32770").empty()) << "the engine could not read the file";

    e2e::PostCommand(window, IDM_FILE_EXIT);
    ASSERT_TRUE(tolvane.WaitForExit());
    EXPECT_TRUE(e2e::WaitUntilGone(help)) << "the engine is told the program is done";
    platform::DeleteTree(HKEY_CURRENT_USER, kNode);
}
