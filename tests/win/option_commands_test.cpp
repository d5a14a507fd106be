// The start options of the rows and the list's first delay: the options dialog (its answer, its
// real controls), the badge and tip that show the options, and the File menu's first delay.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <cwchar>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/unique.h"
#include "tests/test_files.h"
#include "tests/win/support.h"
#include "tolvane/launchlist/data_file.h"
#include "tolvane/resources/resource.h"
#include "tolvane/window/entry_options_dialog.h"
#include "tolvane/window/frm_main.h"
#include "tolvane/window/list_icons.h"
#include "tolvane/window/list_view.h"

namespace tolvane::launchlist {
// Read in a failure as the user would set them.
void PrintTo(const EntryOptions& o, std::ostream* os) {
    *os << "{delay " << o.DelaySeconds << ", wait " << static_cast<int>(o.Wait) << " up to " << o.WaitLimitSeconds
        << ", admin " << o.RunAsAdministrator << ", if running " << static_cast<int>(o.IfAlreadyRunning) << "}";
}
}  // namespace tolvane::launchlist

namespace launchlist = tolvane::launchlist;
namespace window = tolvane::window;
using launchlist::EntryOptions;
using launchlist::IfRunning;
using launchlist::LaunchEntry;
using launchlist::WaitMode;
using window::Control;

namespace {

LaunchEntry Entry(const wchar_t* path, EntryOptions options = {}) {
    LaunchEntry entry{path, L"", L"", launchlist::kNormal, launchlist::kRun};
    entry.Options = options;
    return entry;
}

const EntryOptions kExitAdminSkip{5, WaitMode::Exit, 90, true, IfRunning::Skip, {}};
const EntryOptions kFront{0, WaitMode::None, 60, false, IfRunning::BringToFront, {}};

// Answers the options dialog with `answer` and records what it was shown.
class AnsweredOptions {
public:
    explicit AnsweredOptions(std::optional<EntryOptions> answer) {
        window::SetEntryOptionsAnswerer([this, answer](const EntryOptions& options) {
            shown.push_back(options);
            return answer;
        });
    }
    ~AnsweredOptions() { window::SetEntryOptionsAnswerer(nullptr); }
    std::vector<EntryOptions> shown;
};

class OptionCommands : public testsupport::ListTest {
protected:
    void AltEnter() { Key(List(), VK_RETURN, kAlt); }
    std::vector<int> SelectedRows() {
        std::vector<int> rows;
        for (int i = ListView_GetNextItem(List(), -1, LVNI_SELECTED); i >= 0; i = ListView_GetNextItem(List(), i, LVNI_SELECTED))
            rows.push_back(i);
        return rows;
    }
    std::vector<EntryOptions> Options() {
        std::vector<EntryOptions> options;
        for (const LaunchEntry& entry : form->list.Entries()) options.push_back(entry.Options);
        return options;
    }
};

}  // namespace

TEST_F(OptionCommands, TheAnswerGoesToEverySelectedRowWhichStaySelected) {
    // Two equal rows: the one given the options is the one that stays selected.
    Load({Entry(L"a"), Entry(L"a"), Entry(L"b", kFront), Entry(L"c")});
    Select({2, 1});  // b leads: its options are the ones shown
    AnsweredOptions answered(kExitAdminSkip);
    AltEnter();
    ASSERT_EQ(answered.shown, (std::vector<EntryOptions>{kFront}));
    EXPECT_EQ(Options(), (std::vector<EntryOptions>{{}, kExitAdminSkip, kExitAdminSkip, {}}));
    EXPECT_EQ(SelectedRows(), (std::vector<int>{1, 2}));
    EXPECT_TRUE(form->list.ListChanged);

    // The row menu's item does the same for the selection.
    Select({3});
    SendMessageW(form->hwnd, WM_COMMAND, IDM_POPUP_OPTIONS, 0);
    EXPECT_EQ(Options(), (std::vector<EntryOptions>{{}, kExitAdminSkip, kExitAdminSkip, kExitAdminSkip}));
    EXPECT_EQ(SelectedRows(), (std::vector<int>{3}));
}

TEST_F(OptionCommands, CancelOrTheSameOptionsOrNoSelectionChangeNothing) {
    Load({Entry(L"a", kFront), Entry(L"b")});
    const std::vector<LaunchEntry> before = form->list.Entries();
    {
        AnsweredOptions cancelled(std::nullopt);
        Select({0, 1});
        AltEnter();
        EXPECT_EQ(cancelled.shown.size(), 1u);
    }
    {
        AnsweredOptions same(kFront);
        Select({0});
        AltEnter();
        EXPECT_EQ(same.shown.size(), 1u);
        Select({});
        AltEnter();
        SendMessageW(form->hwnd, WM_COMMAND, IDM_POPUP_OPTIONS, 0);
        EXPECT_EQ(same.shown.size(), 1u) << "no dialog without a selection";
    }
    EXPECT_EQ(form->list.Entries(), before);
    EXPECT_FALSE(form->list.ListChanged);
    // The caption too: still the unchanged, untitled list.
    wchar_t caption[64] = L"";
    GetWindowTextW(form->hwnd, caption, 64);
    EXPECT_STREQ(caption, L"Tolvane");
}

TEST_F(OptionCommands, ChangingARowInPlaceKeepsItsOptions) {
    Load({Entry(L"a.exe", kExitAdminSkip)});
    Select({0});
    SendMessageW(List(), WM_KEYDOWN, VK_RETURN, 1);  // Enter: the row is edited in the fields
    Pump();
    ASSERT_EQ(form->list.Marked(), 0u);
    SetWindowTextW(Ctl(Control::txtArgument), L"-new");
    SendMessageW(form->hwnd, WM_COMMAND, IDM_POPUP_CHANGE, 0);
    EXPECT_EQ(form->list.At(0).Argument, L"-new");
    EXPECT_EQ(form->list.At(0).Options, kExitAdminSkip);
}

TEST_F(OptionCommands, TheBadgeIsDrawnOverTheIconAndTheTipNamesTheOptions) {
    // One existing file twice: the same icon, with and without options. (A missing file's tip
    // says what is missing instead of the view's text.)
    wchar_t windows[MAX_PATH];
    GetWindowsDirectoryW(windows, MAX_PATH);
    const std::wstring notepad = std::wstring(windows) + L"\\notepad.exe";
    Load({Entry(notepad.c_str()), Entry(notepad.c_str(), {0, WaitMode::InputIdle, 30, false, IfRunning::Start, {}})});
    ASSERT_EQ(Options()[1].Wait, WaitMode::InputIdle);

    // The badge is drawn over the icon's lower right part, and nothing else differs.
    auto image = [&](int row) {
        LVITEMW item{};
        item.mask = LVIF_IMAGE;
        item.iItem = row;
        ListView_GetItem(List(), &item);
        return item.iImage;
    };
    const ULONGLONG end = GetTickCount64() + 10000;
    while (image(0) == window::ListIcons::kNeutralImage && GetTickCount64() < end) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        Pump();
    }
    ASSERT_NE(image(0), window::ListIcons::kNeutralImage);
    RECT client;
    GetClientRect(List(), &client);
    const HDC screen = GetDC(List());
    const platform::UniqueMemoryDc memoryDc(CreateCompatibleDC(screen));
    const HDC dc = memoryDc.get();
    const platform::UniqueBitmap picture(CreateCompatibleBitmap(screen, client.right, client.bottom));
    ReleaseDC(List(), screen);
    const HGDIOBJ was = SelectObject(dc, picture.get());
    SendMessageW(List(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
    RECT plain, badged;
    ListView_GetItemRect(List(), 0, &plain, LVIR_ICON);
    ListView_GetItemRect(List(), 1, &badged, LVIR_ICON);
    int inCorner = 0, elsewhere = 0;
    for (int y = 0; y < plain.bottom - plain.top; ++y) {
        for (int x = 0; x < plain.right - plain.left; ++x) {
            if (GetPixel(dc, plain.left + x, plain.top + y) == GetPixel(dc, badged.left + x, badged.top + y)) continue;
            const bool corner = x >= (plain.right - plain.left) / 3 && y >= (plain.bottom - plain.top) / 3;
            ++(corner ? inCorner : elsewhere);
        }
    }
    SelectObject(dc, was);
    EXPECT_GT(inCorner, 10);
    EXPECT_EQ(elsewhere, 0);

    // The tip adds the options, with the wait's limit, to what the list view had there.
    auto tip = [&](int row, const wchar_t* viewText) {
        wchar_t text[1024];
        wcscpy(text, viewText);
        NMLVGETINFOTIPW info{};
        info.hdr = {List(), static_cast<UINT_PTR>(GetDlgCtrlID(List())), static_cast<UINT>(LVN_GETINFOTIPW)};
        info.pszText = text;
        info.cchTextMax = 1024;
        info.iItem = row;
        SendMessageW(form->hwnd, WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
        return std::wstring(text);
    };
    EXPECT_EQ(tip(0, L"a long path"), L"a long path");
    EXPECT_EQ(tip(1, L"a long path"), L"a long path\n詳細設定: 入力待ち (最長30秒)");
    EXPECT_EQ(tip(1, L""), L"詳細設定: 入力待ち (最長30秒)");
}

TEST_F(OptionCommands, TheFirstDelayIsAskedAgainAfterARefusedAnswerAndStored) {
    std::vector<std::wstring> answers = {L"abc", L"601", L"１５"}, defaults;
    platform::SetInputBoxAnswerer([&](const platform::InputBoxCall& call) -> std::optional<std::wstring> {
        defaults.push_back(call.defaultAnswer);
        if (answers.empty()) return std::nullopt;
        std::wstring answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    });
    testsupport::RecordedPrompts prompts;
    SendMessageW(form->hwnd, WM_COMMAND, IDM_FILE_FIRST_DELAY, 0);
    EXPECT_EQ(form->list.FirstDelaySeconds, 15);
    EXPECT_TRUE(form->list.ListChanged);
    EXPECT_EQ(defaults, (std::vector<std::wstring>{L"0", L"abc", L"601"})) << "a refused answer is offered to correct";
    ASSERT_EQ(prompts.boxes.size(), 2u);
    EXPECT_NE(prompts.boxes[0].text.find(L"0 から 600"), std::wstring::npos);

    // Cancel keeps the delay, and the next question starts from it.
    form->list.ListChanged = false;
    SendMessageW(form->hwnd, WM_COMMAND, IDM_FILE_FIRST_DELAY, 0);
    EXPECT_EQ(defaults.back(), L"15");
    EXPECT_EQ(form->list.FirstDelaySeconds, 15);
    EXPECT_FALSE(form->list.ListChanged);
    platform::SetInputBoxAnswerer(nullptr);
}

namespace {
// The real dialog, driven from its owner's WM_ENTERIDLE once it waits for the user.
std::function<void(HWND)> whenIdle;

LRESULT CALLBACK IdleWatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX && whenIdle) std::exchange(whenIdle, nullptr)(reinterpret_cast<HWND>(lParam));
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
std::wstring Text(HWND dialog, int id) {
    wchar_t text[64] = L"";
    GetDlgItemTextW(dialog, id, text, 64);
    return text;
}
void Click(HWND dialog, int id) { SendDlgItemMessageW(dialog, id, BM_CLICK, 0, 0); }
}  // namespace

TEST_F(OptionCommands, TheDialogShowsTheOptionsRefusesSecondsOutOfRangeAndKeepsAnUnusedLimit) {
    testsupport::RecordedPrompts prompts;
    SetWindowSubclass(form->hwnd, IdleWatch, 1, 0);
    bool looked = false;
    whenIdle = [&](HWND dialog) {
        looked = true;
        wchar_t caption[32] = L"";
        GetWindowTextW(dialog, caption, 32);
        EXPECT_STREQ(caption, L"詳細設定");
        EXPECT_EQ(Text(dialog, IDC_OPTIONS_ROW_COUNT), L"選択した 3 項目に設定します。");
        EXPECT_EQ(Text(dialog, IDC_OPTIONS_DELAY), L"5");
        EXPECT_TRUE(Checked(dialog, IDC_OPTIONS_WAIT_EXIT));
        EXPECT_EQ(Text(dialog, IDC_OPTIONS_LIMIT), L"90");
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_OPTIONS_LIMIT)));
        EXPECT_TRUE(Checked(dialog, IDC_OPTIONS_ADMINISTRATOR));
        EXPECT_TRUE(Checked(dialog, IDC_OPTIONS_IF_RUNNING_SKIP));
        EXPECT_FALSE(Checked(dialog, IDC_OPTIONS_IF_RUNNING_START));

        // The up-down steps within its range.
        SendDlgItemMessageW(dialog, IDC_OPTIONS_DELAY_SPIN, UDM_SETPOS32, 0, 9999);
        EXPECT_EQ(Text(dialog, IDC_OPTIONS_DELAY), L"600");

        // A limit out of range is refused while a wait is chosen, with the focus on it.
        SetDlgItemTextW(dialog, IDC_OPTIONS_DELAY, L"7");
        SetDlgItemTextW(dialog, IDC_OPTIONS_LIMIT, L"0");
        Click(dialog, IDOK);
        EXPECT_TRUE(IsWindow(dialog) && prompts.boxes.size() == 1u) << "refused, the dialog stays";
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_OPTIONS_LIMIT));
        SetDlgItemTextW(dialog, IDC_OPTIONS_DELAY, L"601");
        Click(dialog, IDOK);
        ASSERT_EQ(prompts.boxes.size(), 2u);
        EXPECT_NE(prompts.boxes[1].text.find(L"0 から 600"), std::wstring::npos);
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_OPTIONS_DELAY));

        // No wait: the limit is disabled, and its text is neither read nor refused.
        SetDlgItemTextW(dialog, IDC_OPTIONS_DELAY, L"7");
        Click(dialog, IDC_OPTIONS_WAIT_NONE);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_OPTIONS_LIMIT)));
        Click(dialog, IDC_OPTIONS_ADMINISTRATOR);
        Click(dialog, IDC_OPTIONS_IF_RUNNING_FRONT);
        Click(dialog, IDOK);
    };
    const std::optional<EntryOptions> chosen = window::ShowEntryOptionsDialog(form->hwnd, kExitAdminSkip, 3);
    RemoveWindowSubclass(form->hwnd, IdleWatch, 1);
    ASSERT_TRUE(looked);
    EXPECT_EQ(prompts.boxes.size(), 2u);
    EXPECT_EQ(chosen, (EntryOptions{7, WaitMode::None, 90, false, IfRunning::BringToFront, {}}));

    // Cancel gives nothing.
    SetWindowSubclass(form->hwnd, IdleWatch, 1, 0);
    whenIdle = [](HWND dialog) { Click(dialog, IDCANCEL); };
    EXPECT_EQ(window::ShowEntryOptionsDialog(form->hwnd, kExitAdminSkip), std::nullopt);
    RemoveWindowSubclass(form->hwnd, IdleWatch, 1);
}

TEST_F(OptionCommands, NoWaitWithAKeptLimitIsAPlainEntryInTheFile) {
    const std::wstring file = testfiles::TempPath(L"no-wait.tvd");
    Load({Entry(L"C:\\A.EXE", EntryOptions{0, WaitMode::Exit, 90, false, IfRunning::Start, {}})});
    Select({0});
    SetWindowSubclass(form->hwnd, IdleWatch, 1, 0);
    whenIdle = [](HWND dialog) {
        Click(dialog, IDC_OPTIONS_WAIT_NONE);
        Click(dialog, IDOK);
    };
    AltEnter();
    RemoveWindowSubclass(form->hwnd, IdleWatch, 1);
    ASSERT_EQ(form->list.At(0).Options, (EntryOptions{0, WaitMode::None, 90, false, IfRunning::Start, {}}))
        << "the limit is kept for a later wait";
    ASSERT_TRUE(launchlist::WriteDataFile(file, form->list, false, form->hwnd));
    const std::string bytes = testfiles::ReadBytes(file);
    ASSERT_GE(bytes.size(), 6u);
    EXPECT_EQ(bytes.substr(2, 2), std::string("\x64\x00", 2)) << "version 100: nothing shows, nothing newer is needed";
    DeleteFileW(file.c_str());
}
