// Every label's text whole on its line in the main window, the About box and the folder
// question, measured in the control's own font at 96, 120, 144 and 192 DPI. Wine takes the
// screen's DPI from the registry when a process starts, so each DPI runs in a child process.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "platform/prompts.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "platform/unique.h"
#include "platform/window.h"
#include "tests/screen_dpi.h"
#include "tests/test_files.h"
#include "tests/win/support.h"
#include "tolvane/resources/about.h"
#include "tolvane/resources/resource.h"
#include "tolvane/window/frm_main.h"
#include "tolvane/window/help.h"

namespace window = tolvane::window;
using window::Control;

namespace {

const wchar_t kDpiVariable[] = L"TOLVANE_TEST_SCREEN_DPI";

std::wstring TextOf(HWND control) { return platform::WindowText(control); }

// The text's extent in the control's font: on one line, or wrapped at the control's width.
SIZE TextExtent(HWND control, bool wrapped) {
    const std::wstring text = TextOf(control);
    RECT client{};
    GetClientRect(control, &client);
    const platform::ScreenDC dc;
    const platform::SelectedObject font(dc.get(), reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
    RECT r{0, 0, wrapped ? client.right : 0, 0};
    DrawTextW(dc.get(), text.c_str(), static_cast<int>(text.size()), &r,
              DT_CALCRECT | (wrapped ? DT_WORDBREAK : DT_SINGLELINE) |
                  ((GetWindowLongPtrW(control, GWL_STYLE) & SS_NOPREFIX) ? DT_NOPREFIX : 0));
    return {r.right - r.left, r.bottom - r.top};
}

// The characters' height of the control's font (the line's height less its leading).
LONG CharacterHeight(HWND control) {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font, &font);
    return font.lfHeight < 0 ? -font.lfHeight : font.lfHeight;
}

// The text shows whole: as wide as it needs (less `margin` design pixels on each side of a
// button's text), its characters, or all its wrapped lines, as tall.
void ExpectFits(HWND control, const char* name, bool wrapped = false, int margin = 0) {
    SCOPED_TRACE(name);
    ASSERT_NE(control, nullptr);
    ASSERT_FALSE(TextOf(control).empty());
    RECT client{};
    GetClientRect(control, &client);
    const SIZE text = TextExtent(control, wrapped);
    const int edge = margin * platform::ScreenDpi().x / 96;
    EXPECT_LE(text.cx + 2 * edge, client.right) << testing::PrintToString(TextOf(control));
    EXPECT_LE(wrapped ? text.cy : CharacterHeight(control), client.bottom) << testing::PrintToString(TextOf(control));
}

RECT PlaceIn(HWND parent, HWND child) {
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Runs `look` on a modal dialog of the owner once its loop waits for the user, then cancels it.
std::function<void(HWND)> whenIdle;
LRESULT CALLBACK IdleWatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX && whenIdle) {
        const HWND dialog = reinterpret_cast<HWND>(lParam);
        std::exchange(whenIdle, nullptr)(dialog);
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

}  // namespace

// At the DPI this process started with (the one the parent test sets, when it runs it).
TEST(TextFit, LabelsFitAtTheScreensDpi) {
    if (const char* dpi = std::getenv("TOLVANE_TEST_SCREEN_DPI")) {
        ASSERT_EQ(platform::ScreenDpi().x, std::atoi(dpi)) << "the screen's DPI as set for this process";
    }
    SCOPED_TRACE(testing::Message() << platform::ScreenDpi().x << " DPI");
    testsupport::ClearSettings();
    auto form = testsupport::OpenMainWindow();
    ASSERT_EQ(form->dpi.x, platform::ScreenDpi().x);
    const struct {
        Control control;
        const char* name;
        int margin;  // a button's text keeps clear of its edges
    } mainWindow[] = {
        {Control::lblPracFile, "lblPracFile", 0},       {Control::lblPracPath, "lblPracPath", 0},
        {Control::lblWorkingFolder, "lblWorkingFolder", 0}, {Control::lblArgument, "lblArgument", 0},
        {Control::cmdAddition, "cmdAddition", 3},       {Control::cmdChange, "cmdChange", 3},
    };
    for (const auto& c : mainWindow) ExpectFits(form->Control(c.control), c.name, false, c.margin);
    // The right-aligned labels still end where the design ends them, at their fields.
    for (Control c : {Control::lblPracPath, Control::lblWorkingFolder, Control::lblArgument}) {
        EXPECT_EQ(PlaceIn(form->hwnd, form->Control(c)).right, form->Scale().ToDevice(97));
    }

    SetWindowSubclass(form->hwnd, IdleWatch, 1, 0);
    bool looked = false;
    whenIdle = [&](HWND box) {
        looked = true;
        const struct {
            int id;
            const char* name;
        } labels[] = {{IDC_LBL_TITLE, "title"}, {IDC_LBL_VERSION, "version"},
                      {IDC_LBL_COPYRIGHT, "copyright"}, {IDC_LBL_ALL, "rights"}};
        for (const auto& l : labels) ExpectFits(GetDlgItem(box, l.id), l.name);
        RECT client{};
        GetClientRect(box, &client);
        for (const auto& l : labels) {
            const RECT r = PlaceIn(box, GetDlgItem(box, l.id));
            EXPECT_TRUE(r.left >= 0 && r.right <= client.right) << l.name << " inside the box";
        }
    };
    window::mnuHelpAbout_Click(*form);
    ASSERT_TRUE(looked) << "the About box";

    // The folder question: its prompt whole, and 参照 clear of the field below it.
    looked = false;
    whenIdle = [&](HWND box) {
        looked = true;
        ExpectFits(GetDlgItem(box, IDC_INPUT_PROMPT), "prompt", true);
        ExpectFits(GetDlgItem(box, IDC_INPUT_BROWSE), "browse", false, 3);
        RECT browse = PlaceIn(box, GetDlgItem(box, IDC_INPUT_BROWSE));
        const RECT answer = PlaceIn(box, GetDlgItem(box, IDC_INPUT_ANSWER));
        InflateRect(&browse, 1, 1);  // touching counts
        RECT both{};
        EXPECT_FALSE(IntersectRect(&both, &browse, &answer)) << "参照 touches its field";
    };
    const platform::InputBoxForm question{GetModuleHandleW(nullptr), IDD_INPUT_BOX, IDC_INPUT_PROMPT,
                                          IDC_INPUT_ANSWER, L"OK", L"キャンセル", IDC_INPUT_BROWSE,
                                          platform::LoadText(IDS_CMD_REFERENCE)};
    platform::ShowInputBox(question, {form->hwnd, platform::LoadText(IDS_ASK_SHORTCUT_FOLDER), L"Tolvane",
                                      L"C:\\", [](HWND, const std::wstring&) { return std::nullopt; }});
    ASSERT_TRUE(looked) << "the folder question";
    RemoveWindowSubclass(form->hwnd, IdleWatch, 1);
    form.reset();
    testsupport::ClearSettings();
}

TEST(TextFit, LabelsFitAtFourDpis) {
    if (std::getenv("TOLVANE_TEST_SCREEN_DPI") != nullptr) GTEST_SKIP() << "a child run";
    wchar_t self[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    for (DWORD dpi : {96u, 120u, 144u, 192u}) {
        SCOPED_TRACE(testing::Message() << dpi << " DPI");
        const testscreen::ScreenDpiSetting setting(dpi);
        SetEnvironmentVariableW(kDpiVariable, std::to_wstring(dpi).c_str());
        std::wstring command = L"\"" + std::wstring(self) + L"\" --gtest_filter=TextFit.LabelsFitAtTheScreensDpi";
        // The child's output goes to a file of its own: its summary lines in this run's output
        // would read as this run's to whatever counts them.
        const std::wstring outputPath = testfiles::TempPath((L"text fit " + std::to_wstring(dpi) + L".txt").c_str());
        SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
        platform::UniqueFile output(CreateFileW(outputPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited,
                                                CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY, nullptr));
        ASSERT_TRUE(output) << GetLastError();
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = startup.hStdError = output.get();
        PROCESS_INFORMATION started{};
        const BOOL ok = CreateProcessW(self, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                                       &started);
        SetEnvironmentVariableW(kDpiVariable, nullptr);
        output.reset();
        ASSERT_TRUE(ok) << GetLastError();
        const platform::UniqueHandle process(started.hProcess);
        const platform::UniqueHandle thread(started.hThread);
        ASSERT_EQ(WaitForSingleObject(process.get(), 180000), WAIT_OBJECT_0);
        DWORD code = 1;
        GetExitCodeProcess(process.get(), &code);
        const std::string childOutput = testfiles::ReadBytes(outputPath);
        DeleteFileW(outputPath.c_str());
        EXPECT_EQ(code, 0u) << "the child's output:\n" << childOutput;
    }
}
