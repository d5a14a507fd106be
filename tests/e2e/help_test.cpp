// The Help menu reaches the HTML Help viewer with TOLVANE.CHM, or without that file the older
// help engine with TOLVANE.HLP, and either goes away with the program.
#include <gtest/gtest.h>

#include "platform/registry.h"
#include "platform/unique.h"
#include "tests/e2e/driver.h"
#include "tolvane/resources/resource.h"

namespace {
const wchar_t kNode[] = L"Software\\VB and VBA Program Settings\\Morvik";

HWND WaitForHelpWindow(DWORD processId, const wchar_t* className, DWORD timeoutMs) {
    for (DWORD waited = 0; waited < timeoutMs; waited += 50) {
        for (HWND w : e2e::FindTopLevelWindows(processId, className)) return w;
        Sleep(50);
    }
    return nullptr;
}

// Wine's engine makes its Contents, Index and Back buttons and fills its text view only for a
// page it has read from the file; a file it cannot read gets a box instead.
bool ShowsAPageOfTheFile(HWND engine) {
    const HWND buttons = FindWindowExW(engine, nullptr, L"WHButtonBox", nullptr);
    const HWND text = FindWindowExW(engine, nullptr, L"RichEdit20A", nullptr);
    DWORD_PTR length = 0;
    return buttons != nullptr && FindWindowExW(buttons, nullptr, L"Button", nullptr) != nullptr &&
           text != nullptr &&
           SendMessageTimeoutW(text, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length) && length > 0;
}

void PressF1(HWND window) {
    PostMessageW(window, WM_KEYDOWN, VK_F1, 1);
    PostMessageW(window, WM_KEYUP, VK_F1, 0xC0000001);
}
}  // namespace

TEST(Help, ContentsOpenInTheViewerAndCloseWithTheProgram) {
    platform::DeleteTree(HKEY_CURRENT_USER, kNode);
    // Wine's viewer would offer to download Gecko, which draws its pages; it goes on without.
    platform::UniqueKey mshtml;
    ASSERT_EQ(platform::CreateKey(HKEY_CURRENT_USER, L"Software\\Wine\\MSHTML", mshtml), ERROR_SUCCESS);
    platform::WriteStringValue(mshtml.get(), L"GeckoUrl", L"");
    e2e::Program tolvane = e2e::Program::Start(L"TOLVANE.EXE", L"");
    HWND window = e2e::WaitForMainWindow(tolvane.ProcessId(), L"TolvaneMainWindow");
    ASSERT_NE(window, nullptr);
    PressF1(window);
    HWND viewer = WaitForHelpWindow(tolvane.ProcessId(), L"HH Parent", e2e::kDefaultTimeoutMs);
    ASSERT_NE(viewer, nullptr) << "no HTML Help window in the program";
    EXPECT_EQ(e2e::WindowText(viewer), L"Tolvane ヘルプ");

    e2e::PostCommand(window, IDM_FILE_EXIT);
    ASSERT_TRUE(tolvane.WaitForExit());
    EXPECT_TRUE(e2e::WaitUntilGone(viewer));
    platform::DeleteTree(HKEY_CURRENT_USER, kNode);
}

TEST(Help, ContentsOpenInTheEngineWithoutTheCompiledHelpAndCloseWithTheProgram) {
    platform::DeleteTree(HKEY_CURRENT_USER, kNode);
    // The program and its .HLP in a folder of their own, without TOLVANE.CHM.
    const std::wstring folder = e2e::TestFolder() + L"\\winhelp_only";
    CreateDirectoryW(folder.c_str(), nullptr);
    for (const wchar_t* name : {L"TOLVANE.EXE", L"TOLVANE.HLP", L"TOLVANE.CNT"})
        ASSERT_TRUE(CopyFileW((e2e::TestFolder() + L"\\" + name).c_str(), (folder + L"\\" + name).c_str(), FALSE)) << name;
    DeleteFileW((folder + L"\\TOLVANE.CHM").c_str());
    e2e::Program tolvane = e2e::Program::Start(L"winhelp_only\\TOLVANE.EXE", L"");
    HWND window = e2e::WaitForMainWindow(tolvane.ProcessId(), L"TolvaneMainWindow");
    ASSERT_NE(window, nullptr);
    // F1 is the contents command's accelerator.
    PressF1(window);
    HWND help = WaitForHelpWindow(0, L"MS_WINHELP", e2e::kDefaultTimeoutMs);
    ASSERT_NE(help, nullptr) << "no help engine window";
    // An engine left behind by a failed check would hold the run's output open: it ends with the test.
    struct EndEngine {
        HWND help;
        ~EndEngine() {
            DWORD process = 0;
            if (!IsWindow(help) || !GetWindowThreadProcessId(help, &process)) return;
            platform::UniqueHandle engine(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, process));
            if (engine && TerminateProcess(engine.get(), 1)) WaitForSingleObject(engine.get(), e2e::kDefaultTimeoutMs);
        }
    } endEngine{help};
    ASSERT_TRUE(e2e::PollUntil(e2e::kDefaultTimeoutMs, [&] { return ShowsAPageOfTheFile(help); }))
        << "the engine shows no page of the file";
    // A missing or unreadable file would have brought the engine's own box.
    EXPECT_TRUE(e2e::FindTopLevelWindows(0, L"#32770").empty()) << "the engine could not read the file";

    e2e::PostCommand(window, IDM_FILE_EXIT);
    ASSERT_TRUE(tolvane.WaitForExit());
    EXPECT_TRUE(e2e::WaitUntilGone(help)) << "the engine is told the program is done";
    platform::DeleteTree(HKEY_CURRENT_USER, kNode);
}
