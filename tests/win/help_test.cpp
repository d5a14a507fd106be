// The Help menu and F1 open TOLVANE.CHM in the HTML Help viewer when the file is there, and
// the viewer goes with the program; without the file, the older help engine as before.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/registry.h"
#include "platform/unique.h"
#include "tests/win/support.h"
#include "tolvane/resources/resource.h"
#include "tolvane/startup/program.h"
#include "tolvane/window/help.h"

namespace startup = tolvane::startup;
namespace window = tolvane::window;

namespace {

// Wine's viewer draws pages with Gecko and offers to download it when it is missing; an empty
// download address makes it go on without, so no installer box stops the test.
void NoGeckoDownload() {
    platform::UniqueKey key;
    ASSERT_EQ(platform::CreateKey(HKEY_CURRENT_USER, L"Software\\Wine\\MSHTML", key), ERROR_SUCCESS);
    platform::WriteStringValue(key.get(), L"GeckoUrl", L"");
}

struct Found {
    DWORD process;
    const wchar_t* className;
    std::vector<HWND> windows;
};

BOOL CALLBACK CollectWindow(HWND w, LPARAM param) {
    auto* found = reinterpret_cast<Found*>(param);
    DWORD process = 0;
    GetWindowThreadProcessId(w, &process);
    wchar_t name[64] = L"";
    GetClassNameW(w, name, 64);
    if (process == found->process && std::wstring(name) == found->className && IsWindowVisible(w))
        found->windows.push_back(w);
    return TRUE;
}

std::vector<HWND> WindowsOfThisProcess(const wchar_t* className) {
    Found found{GetCurrentProcessId(), className, {}};
    EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&found));
    return found.windows;
}

std::wstring Caption(HWND w) {
    wchar_t text[256] = L"";
    GetWindowTextW(w, text, 256);
    return text;
}

BOOL CALLBACK FindTabs(HWND w, LPARAM param) {
    wchar_t name[64] = L"";
    GetClassNameW(w, name, 64);
    if (std::wstring(name) != WC_TABCONTROLW) return TRUE;
    *reinterpret_cast<HWND*>(param) = w;
    return FALSE;
}

// The viewer's selected navigation tab: 0 contents, 1 index (the viewer's own order).
int SelectedTab(HWND viewer) {
    HWND tabs = nullptr;
    EnumChildWindows(viewer, FindTabs, reinterpret_cast<LPARAM>(&tabs));
    return tabs ? TabCtrl_GetCurSel(tabs) : -2;
}

HWND WaitForWindow(const wchar_t* className) {
    for (int i = 0; i < 200; ++i) {
        if (HWND w = FindWindowW(className, nullptr)) return w;
        Sleep(50);
    }
    return nullptr;
}

class Help : public testsupport::FormTest {
protected:
    // Sends the command through the accelerator path (0: the F1 key) and lets the viewer start.
    void Choose(WORD command) {
        if (command == 0) {
            PostMessageW(form->hwnd, WM_KEYDOWN, VK_F1, 1);
            PostMessageW(form->hwnd, WM_KEYUP, VK_F1, 0xC0000001);
        } else {
            PostMessageW(form->hwnd, WM_COMMAND, command, 0);
        }
        for (int i = 0; i < 20; ++i) {
            Pump();
            Sleep(50);
        }
    }
};

}  // namespace

TEST_F(Help, MenuAndF1OpenTheCompiledHelpOnTheirTabAndQuitClosesIt) {
    NoGeckoDownload();
    ASSERT_NE(GetFileAttributesW(startup::HtmlHelpFilePath.c_str()), INVALID_FILE_ATTRIBUTES)
        << "the build puts TOLVANE.CHM beside the tests";
    enum Tab { Contents, Index, NeitherContentsNorIndex };
    const struct {
        WORD command;  // 0: the F1 key
        Tab tab;
    } cases[] = {{0, Contents}, {IDM_HELP_INDEX, Contents}, {IDM_HELP_SEARCH, Index}, {IDM_HELP_ON_HELP, NeitherContentsNorIndex}};
    for (const auto& c : cases) {
        Choose(c.command);
        const auto viewers = WindowsOfThisProcess(L"HH Parent");
        ASSERT_EQ(viewers.size(), 1u) << c.command;
        // The caption is the title inside the compiled file it was given.
        EXPECT_EQ(Caption(viewers[0]), L"Tolvane ヘルプ") << c.command;
        // Wine selects no tab for the search command; Windows selects the search tab.
        const int tab = SelectedTab(viewers[0]);
        if (c.tab == NeitherContentsNorIndex) {
            EXPECT_NE(tab, Contents) << c.command;
            EXPECT_NE(tab, Index) << c.command;
        } else {
            EXPECT_EQ(tab, c.tab) << c.command;
        }
        EXPECT_FALSE(form->helpUsed) << "the older engine was not asked";

        window::QuitHelp(*form);
        Pump();
        EXPECT_FALSE(IsWindow(viewers[0])) << c.command;
    }
    EXPECT_EQ(FindWindowW(L"MS_WINHELP", nullptr), nullptr);
}

TEST_F(Help, WithoutTheCompiledFileTheOlderEngineShowsTheHelpFile) {
    startup::HtmlHelpFilePath = startup::HelpFilePath + L".missing.chm";
    Choose(0);
    EXPECT_TRUE(form->helpUsed);
    EXPECT_TRUE(WindowsOfThisProcess(L"HH Parent").empty());
    HWND engine = WaitForWindow(L"MS_WINHELP");
    ASSERT_NE(engine, nullptr);
    window::QuitHelp(*form);
    for (int i = 0; i < 200 && IsWindow(engine); ++i) Sleep(50);
    EXPECT_FALSE(IsWindow(engine)) << "the engine is told the program is done";
}
