// The start options of the rows and the list's first delay: the options dialog (its answer, its
// real controls), the badge and tip that show the options, and the File menu's first delay.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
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
#include "tolvane/places/monitors.h"
#include "tolvane/resources/resource.h"
#include "tolvane/window/entry_options_dialog.h"
#include "tolvane/window/frm_main.h"
#include "tolvane/window/list_icons.h"
#include "tolvane/window/list_view.h"

namespace tolvane::launchlist {
// Read in a failure as the user would set them.
void PrintTo(const EntryOptions& o, std::ostream* os) {
    *os << "{delay " << o.DelaySeconds << ", wait " << static_cast<int>(o.Wait) << " up to " << o.WaitLimitSeconds
        << ", admin " << o.RunAsAdministrator << ", if running " << static_cast<int>(o.IfAlreadyRunning);
    // gtest finds this PrintTo by argument-dependent lookup, as it sits in EntryOptions'
    // namespace. A place is printed only when one is set, as its window rectangle and its limit.
    if (o.Place) {
        const ScreenRect& w = o.Place->Window;
        *os << ", at " << w.left << "," << w.top << "-" << w.right << "," << w.bottom << " for "
            << o.Place->LimitSeconds;
    }
    *os << "}";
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

// A row for a path, with the two empty strings and the two launchlist constants in its other
// fields and the given options, which are none by default.
LaunchEntry Entry(const wchar_t* path, EntryOptions options = {}) {
    LaunchEntry entry{path, L"", L"", launchlist::kNormal, launchlist::kRun};
    entry.Options = options;
    return entry;
}

// Read back by the dialog test below as: delay 5, wait for exit with a 90-second limit, run as
// administrator, skip if already running, no place. kFront has no delay, no wait but a kept limit
// of 60, and brings the window to the front.
const EntryOptions kExitAdminSkip{5, WaitMode::Exit, 90, true, IfRunning::Skip, {}};
const EntryOptions kFront{0, WaitMode::None, 60, false, IfRunning::BringToFront, {}};

// Answers the options dialog with `answer` and records what it was shown.
class AnsweredOptions {
public:
    // Replaces the options dialog for as long as the object lives. Each call records the options
    // it was asked to show and returns answer; nullopt acts as Cancel. The lambda holds this, so
    // the object must outlive the commands it answers.
    explicit AnsweredOptions(std::optional<EntryOptions> answer) {
        window::SetEntryOptionsAnswerer([this, answer](const EntryOptions& options) {
            shown.push_back(options);
            return answer;
        });
    }
    ~AnsweredOptions() { window::SetEntryOptionsAnswerer(nullptr); }
    // One element for each dialog opened, in order.
    std::vector<EntryOptions> shown;
};

class OptionCommands : public testsupport::ListTest {
protected:
    // Alt+Enter on the list, the key that opens the options dialog for the selection.
    void AltEnter() { Key(List(), VK_RETURN, kAlt); }
    // Walking LVNI_SELECTED from -1 gives the selected rows in ascending order.
    std::vector<int> SelectedRows() {
        std::vector<int> rows;
        for (int i = ListView_GetNextItem(List(), -1, LVNI_SELECTED); i >= 0; i = ListView_GetNextItem(List(), i, LVNI_SELECTED))
            rows.push_back(i);
        return rows;
    }
    // The options of every row in the list model, in row order.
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
    // The first row given to Select leads, so row 2's kFront is the options shown.
    Select({2, 1});  // b leads: its options are the ones shown
    AnsweredOptions answered(kExitAdminSkip);
    AltEnter();
    ASSERT_EQ(answered.shown, (std::vector<EntryOptions>{kFront}));
    // Rows 1 and 2 take the answer, and rows 0 and 3 keep none; of the two "a" rows, row 1 is the
    // one changed.
    EXPECT_EQ(Options(), (std::vector<EntryOptions>{{}, kExitAdminSkip, kExitAdminSkip, {}}));
    EXPECT_EQ(SelectedRows(), (std::vector<int>{1, 2}));
    EXPECT_TRUE(form->list.ListChanged);

    // The row menu's item does the same for the selection.
    Select({3});
    // The answerer is still installed, so the row menu's command gives row 3 the same answer.
    SendMessageW(form->hwnd, WM_COMMAND, IDM_POPUP_OPTIONS, 0);
    EXPECT_EQ(Options(), (std::vector<EntryOptions>{{}, kExitAdminSkip, kExitAdminSkip, kExitAdminSkip}));
    EXPECT_EQ(SelectedRows(), (std::vector<int>{3}));
}

TEST_F(OptionCommands, CancelOrTheSameOptionsOrNoSelectionChangeNothing) {
    Load({Entry(L"a", kFront), Entry(L"b")});
    const std::vector<LaunchEntry> before = form->list.Entries();
    {
        // A nullopt answer cancels: the dialog is shown once and nothing changes.
        AnsweredOptions cancelled(std::nullopt);
        Select({0, 1});
        AltEnter();
        EXPECT_EQ(cancelled.shown.size(), 1u);
    }
    {
        // An answer equal to the leading row's options changes nothing. With nothing selected,
        // neither Alt+Enter nor the menu command shows the dialog.
        AnsweredOptions same(kFront);
        Select({0});
        AltEnter();
        EXPECT_EQ(same.shown.size(), 1u);
        Select({});
        AltEnter();
        SendMessageW(form->hwnd, WM_COMMAND, IDM_POPUP_OPTIONS, 0);
        EXPECT_EQ(same.shown.size(), 1u) << "no dialog without a selection";
    }
    // The entries compare whole, so no field of any row moved, and the list is not marked as
    // changed.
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
    // An lParam of 1 gives a repeat count of one; Enter loads the row into the edit fields and
    // marks it.
    SendMessageW(List(), WM_KEYDOWN, VK_RETURN, 1);  // Enter: the row is edited in the fields
    Pump();
    // Marked gives the row being edited, here row 0.
    ASSERT_EQ(form->list.Marked(), 0u);
    SetWindowTextW(Ctl(Control::txtArgument), L"-new");
    // The change command takes the argument from its field and keeps the row's options.
    SendMessageW(form->hwnd, WM_COMMAND, IDM_POPUP_CHANGE, 0);
    EXPECT_EQ(form->list.At(0).Argument, L"-new");
    EXPECT_EQ(form->list.At(0).Options, kExitAdminSkip);
}

namespace {
// How many pixels of two rows' icons differ in a part of the icon and outside it.
struct IconDifference {
    // Counts of pixels that differ between two rows' icons, split by whether they lie in the
    // tested part.
    int inside = 0, outside = 0;
};
// Parts of an icon of this width and height, by a pixel's place in it.
using IconPart = bool (*)(int x, int y, int width, int height);
// For a 16 x 16 icon, width / 3 is 5, so LowerRight takes x and y from 5 to 15. LowerLeft takes x
// from 0 to 9 (16 x 2 / 3 = 10) and y from 5. The two parts overlap in the middle columns.
bool LowerRight(int x, int y, int width, int height) { return x >= width / 3 && y >= height / 3; }
bool LowerLeft(int x, int y, int width, int height) { return x < width * 2 / 3 && y >= height / 3; }

// The list as it paints itself, to compare rows of one icon.
class ListPicture {
public:
    // Paints the list once, at construction, into a bitmap the size of its client area. Every
    // Compare reads that one picture, so all rows are compared as they were at the same moment.
    explicit ListPicture(HWND list) : list_(list) {
        RECT client;
        GetClientRect(list, &client);
        const HDC screen = GetDC(list);
        dc_.reset(CreateCompatibleDC(screen));
        // The screen DC only serves to make a DC and a bitmap of matching format, and it is
        // released at once.
        picture_.reset(CreateCompatibleBitmap(screen, client.right, client.bottom));
        ReleaseDC(list, screen);
        // was_ keeps the DC's first bitmap. The destructor selects it back, so picture_ is no
        // longer selected into the DC when it is deleted after the destructor's body; GDI does not
        // delete a bitmap that is selected into a DC.
        was_ = SelectObject(dc_.get(), picture_.get());
        // WM_PRINTCLIENT has the list draw its background and its items into the given DC rather
        // than the screen.
        SendMessageW(list, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc_.get()), PRF_CLIENT | PRF_ERASEBKGND);
    }
    ~ListPicture() { SelectObject(dc_.get(), was_); }
    // Both icon rectangles are in the list's client coordinates, which match the bitmap, and row
    // A's size is used for both. Each differing pixel goes to inside or outside, according to
    // part.
    IconDifference Compare(int rowA, int rowB, IconPart part) const {
        RECT a, b;
        ListView_GetItemRect(list_, rowA, &a, LVIR_ICON);
        ListView_GetItemRect(list_, rowB, &b, LVIR_ICON);
        IconDifference difference;
        const int width = a.right - a.left, height = a.bottom - a.top;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (GetPixel(dc_.get(), a.left + x, a.top + y) == GetPixel(dc_.get(), b.left + x, b.top + y)) continue;
                ++(part(x, y, width, height) ? difference.inside : difference.outside);
            }
        }
        return difference;
    }

private:
    HWND list_;
    platform::UniqueMemoryDc dc_;
    platform::UniqueBitmap picture_;
    HGDIOBJ was_ = nullptr;
};
}  // namespace

TEST_F(OptionCommands, TheBadgeIsDrawnOverTheIconAndTheTipNamesTheOptions) {
    // One existing file four times: the same icon, without options, with a wait, with a place,
    // with both. (A missing file's tip says what is missing instead of the view's text.)
    wchar_t windows[MAX_PATH];
    GetWindowsDirectoryW(windows, MAX_PATH);
    // A system executable gives every row the same real icon.
    const std::wstring notepad = std::wstring(windows) + L"\\notepad.exe";
    // Wait for input idle with a 30-second limit. The place below goes to both place and both, and
    // both also keeps the wait.
    const EntryOptions wait{0, WaitMode::InputIdle, 30, false, IfRunning::Start, {}};
    EntryOptions place, both = wait;
    // The window rectangle from 1034, 20 to 1434, 320 is 400 x 300, which the tips below show as
    // 1034, 20 (400×300).
    place.Place = both.Place = launchlist::WindowPlace{L"\\\\.\\DISPLAY1", {0, 0, 1920, 1080}, {1034, 20, 1434, 320}, 10};
    Load({Entry(notepad.c_str()), Entry(notepad.c_str(), wait), Entry(notepad.c_str(), place),
          Entry(notepad.c_str(), both)});
    ASSERT_EQ(Options()[1].Wait, WaitMode::InputIdle);

    // The clock is drawn over the icon's lower right part, the place's window over its lower
    // left part, and nothing else differs.
    auto image = [&](int row) {
        LVITEMW item{};
        item.mask = LVIF_IMAGE;
        item.iItem = row;
        ListView_GetItem(List(), &item);
        return item.iImage;
    };
    // Waits up to 10 s for row 0's icon. Each turn sleeps until input arrives or 20 ms pass, then
    // pumps the messages that deliver the icon.
    const ULONGLONG end = GetTickCount64() + 10000;
    while (image(0) == window::ListIcons::kNeutralImage && GetTickCount64() < end) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        Pump();
    }
    ASSERT_NE(image(0), window::ListIcons::kNeutralImage);
    // Every row in sight: the first start's list holds fewer.
    SetWindowPos(form->hwnd, nullptr, 0, 0, 640, 480, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
    RECT client, last;
    GetClientRect(List(), &client);
    // Row 3's bottom lies inside the client area, so all four rows are in the picture.
    ASSERT_TRUE(ListView_GetItemRect(List(), 3, &last, LVIR_BOUNDS));
    ASSERT_LE(last.bottom, client.bottom);
    {
        const ListPicture picture(List());
        // Each pair differs by one badge: the wait's clock at lower right (rows 0 and 1, rows 2
        // and 3) or the place's window at lower left (rows 0 and 2, rows 1 and 3). More than 10
        // differing pixels inside the part and none outside show where the badge is drawn.
        struct Case {
            int plain, badged;
            IconPart part;
        } cases[] = {{0, 1, LowerRight}, {0, 2, LowerLeft}, {1, 3, LowerLeft}, {2, 3, LowerRight}};
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "rows " << c.plain << " and " << c.badged);
            const IconDifference difference = picture.Compare(c.plain, c.badged, c.part);
            EXPECT_GT(difference.inside, 10);
            EXPECT_EQ(difference.outside, 0);
        }
    }

    // The tip adds the options, with the wait's limit, to what the list view had there.
    auto tip = [&](int row, const wchar_t* viewText) {
        // The buffer starts with what the list view would have put in the tip, and the form's
        // handler adds to it in place, within cchTextMax.
        wchar_t text[1024];
        wcscpy(text, viewText);
        NMLVGETINFOTIPW info{};
        // The header names the list as the sender, as a real LVN_GETINFOTIPW would.
        info.hdr = {List(), static_cast<UINT_PTR>(GetDlgCtrlID(List())), static_cast<UINT>(LVN_GETINFOTIPW)};
        info.pszText = text;
        info.cchTextMax = 1024;
        info.iItem = row;
        // Sent to the form, the list's parent, whose handler fills the tip.
        SendMessageW(form->hwnd, WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
        return std::wstring(text);
    };
    EXPECT_EQ(tip(0, L"a long path"), L"a long path");
    EXPECT_EQ(tip(1, L"a long path"), L"a long path\n詳細設定: 入力待ち (最長30秒)");
    // With no view text, the options line stands alone, without a leading newline.
    EXPECT_EQ(tip(1, L""), L"詳細設定: 入力待ち (最長30秒)");
    EXPECT_EQ(tip(2, L""), L"詳細設定: 位置: 1034, 20 (400×300)");
    // Both options share one line, the wait first, joined by a comma.
    EXPECT_EQ(tip(3, L"a long path"), L"a long path\n詳細設定: 入力待ち (最長30秒), 位置: 1034, 20 (400×300)");
}

TEST_F(OptionCommands, TheFirstDelayIsAskedAgainAfterARefusedAnswerAndStored) {
    // The answers in order: not a number, one over the range, and 15 in full-width digits.
    // defaults records the default each question offered.
    std::vector<std::wstring> answers = {L"abc", L"601", L"１５"}, defaults;
    // Each question takes the next answer; once none are left, it answers nullopt, as Cancel does.
    platform::SetInputBoxAnswerer([&](const platform::InputBoxCall& call) -> std::optional<std::wstring> {
        defaults.push_back(call.defaultAnswer);
        if (answers.empty()) return std::nullopt;
        std::wstring answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    });
    // Records the message boxes shown while it lives, here one for each refused answer.
    testsupport::RecordedPrompts prompts;
    SendMessageW(form->hwnd, WM_COMMAND, IDM_FILE_FIRST_DELAY, 0);
    // The full-width digits are read as 15.
    EXPECT_EQ(form->list.FirstDelaySeconds, 15);
    EXPECT_TRUE(form->list.ListChanged);
    EXPECT_EQ(defaults, (std::vector<std::wstring>{L"0", L"abc", L"601"})) << "a refused answer is offered to correct";
    ASSERT_EQ(prompts.boxes.size(), 2u);
    // The refusal names the allowed range of 0 to 600 seconds.
    EXPECT_NE(prompts.boxes[0].text.find(L"0 から 600"), std::wstring::npos);

    // Cancel keeps the delay, and the next question starts from it.
    form->list.ListChanged = false;
    // No answers are left, so this question is cancelled.
    SendMessageW(form->hwnd, WM_COMMAND, IDM_FILE_FIRST_DELAY, 0);
    EXPECT_EQ(defaults.back(), L"15");
    EXPECT_EQ(form->list.FirstDelaySeconds, 15);
    EXPECT_FALSE(form->list.ListChanged);
    // Removes the answerer, so later tests do not use it.
    platform::SetInputBoxAnswerer(nullptr);
}

namespace {
// The real dialog, driven from its owner's WM_ENTERIDLE once it waits for the user.
std::function<void(HWND)> whenIdle;

// Subclasses the form, which owns the dialog. A modal dialog's loop sends its owner WM_ENTERIDLE
// with MSGF_DIALOGBOX, and the dialog's handle in lParam, once its queue is empty. std::exchange
// empties whenIdle before the call, so the look runs once, and idle messages during it find
// nothing to run.
LRESULT CALLBACK IdleWatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX && whenIdle) std::exchange(whenIdle, nullptr)(reinterpret_cast<HWND>(lParam));
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

// Checked and Text read a dialog control by its id; Text gives at most 63 characters, and an empty
// string when nothing is read.
bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
std::wstring Text(HWND dialog, int id) {
    wchar_t text[64] = L"";
    GetDlgItemTextW(dialog, id, text, 64);
    return text;
}
// BM_CLICK acts as a user's click: the button notifies the dialog, so its handlers, including the
// checks behind IDOK, run before Click returns.
void Click(HWND dialog, int id) { SendDlgItemMessageW(dialog, id, BM_CLICK, 0, 0); }
}  // namespace

TEST_F(OptionCommands, TheDialogShowsTheOptionsRefusesSecondsOutOfRangeAndKeepsAnUnusedLimit) {
    testsupport::RecordedPrompts prompts;
    // Subclass id 1; the same id removes it after the dialog.
    SetWindowSubclass(form->hwnd, IdleWatch, 1, 0);
    bool looked = false;
    whenIdle = [&](HWND dialog) {
        looked = true;
        wchar_t caption[32] = L"";
        GetWindowTextW(dialog, caption, 32);
        EXPECT_STREQ(caption, L"詳細設定");
        // The dialog states how many rows its answer goes to, here the 3 passed below.
        EXPECT_EQ(Text(dialog, IDC_OPTIONS_ROW_COUNT), L"選択した 3 項目に設定します。");
        EXPECT_EQ(Text(dialog, IDC_OPTIONS_DELAY), L"5");
        EXPECT_TRUE(Checked(dialog, IDC_OPTIONS_WAIT_EXIT));
        EXPECT_EQ(Text(dialog, IDC_OPTIONS_LIMIT), L"90");
        // Enabled, because a wait (for exit) is chosen.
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
        // Now the delay is 601 while the limit is still 0. The box names the delay's range and the
        // focus goes to the delay, so the delay is checked before the limit.
        SetDlgItemTextW(dialog, IDC_OPTIONS_DELAY, L"601");
        Click(dialog, IDOK);
        ASSERT_EQ(prompts.boxes.size(), 2u);
        EXPECT_NE(prompts.boxes[1].text.find(L"0 から 600"), std::wstring::npos);
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_OPTIONS_DELAY));

        // No wait: the limit is disabled, and its text is neither read nor refused.
        SetDlgItemTextW(dialog, IDC_OPTIONS_DELAY, L"7");
        // Choosing no wait disables the limit; its 0 is then neither refused at OK nor taken into
        // the answer.
        Click(dialog, IDC_OPTIONS_WAIT_NONE);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDC_OPTIONS_LIMIT)));
        // These clicks clear the administrator box and choose bringing the window to the front.
        Click(dialog, IDC_OPTIONS_ADMINISTRATOR);
        Click(dialog, IDC_OPTIONS_IF_RUNNING_FRONT);
        Click(dialog, IDOK);
    };
    // Opens the dialog for kExitAdminSkip as if for 3 rows. whenIdle runs inside its modal loop,
    // and the call returns the options once OK is accepted.
    const std::optional<EntryOptions> chosen = window::ShowEntryOptionsDialog(form->hwnd, kExitAdminSkip, 3);
    RemoveWindowSubclass(form->hwnd, IdleWatch, 1);
    ASSERT_TRUE(looked);
    EXPECT_EQ(prompts.boxes.size(), 2u);
    // The limit comes back as 90, the value the dialog opened with, not the 0 that was typed.
    EXPECT_EQ(chosen, (EntryOptions{7, WaitMode::None, 90, false, IfRunning::BringToFront, {}}));

    // Cancel gives nothing.
    SetWindowSubclass(form->hwnd, IdleWatch, 1, 0);
    // The row count is left at its default here, and Cancel gives nullopt.
    whenIdle = [](HWND dialog) { Click(dialog, IDCANCEL); };
    EXPECT_EQ(window::ShowEntryOptionsDialog(form->hwnd, kExitAdminSkip), std::nullopt);
    RemoveWindowSubclass(form->hwnd, IdleWatch, 1);
}

TEST_F(OptionCommands, NoWaitWithAKeptLimitIsAPlainEntryInTheFile) {
    const std::wstring file = testfiles::TempPath(L"no-wait.tvd");
    // The row waits for exit with a 90-second limit; the dialog below only switches the wait off.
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
    // At least 6 bytes, so the two version bytes after the first two are there to read.
    ASSERT_GE(bytes.size(), 6u);
    EXPECT_EQ(bytes.substr(2, 2), std::string("\x64\x00", 2)) << "version 100: nothing shows, nothing newer is needed";
    DeleteFileW(file.c_str());
}

// The window place in the options dialog: shown, cleared, its limit, and taken from the
// program's window.
namespace {

// A place on a 1920 x 1080 monitor whose corner is at 1920, 0, with a 400 x 300 window at 1034, 20
// in it and a 25-second limit.
const launchlist::WindowPlace kPlace{L"\\\\.\\DISPLAY2", {1920, 0, 3840, 1080}, {1034, 20, 1434, 320}, 25};

// A copy of options with place set, kPlace unless another is given.
EntryOptions WithPlace(EntryOptions options, const launchlist::WindowPlace& place = kPlace) {
    options.Place = place;
    return options;
}

// The options dialog that Alt+Enter opens for the selection, handed to `look` once it waits.
class PlaceOptions : public OptionCommands {
protected:
    // Opens the dialog through Alt+Enter and hands it to look inside the modal loop. Afterwards
    // the subclass is removed and whenIdle cleared, even if the dialog never went idle, so no
    // later message runs this look; looked fails the test when look did not run.
    void OpenDialog(std::function<void(HWND)> look) {
        bool looked = false;
        SetWindowSubclass(form->hwnd, IdleWatch, 1, 0);
        whenIdle = [&](HWND dialog) {
            looked = true;
            look(dialog);
        };
        AltEnter();
        RemoveWindowSubclass(form->hwnd, IdleWatch, 1);
        whenIdle = nullptr;
        ASSERT_TRUE(looked) << "the dialog was shown";
    }
    // The comparison with FALSE turns the BOOL into a bool.
    static bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }
};

// A copy of the probe under a name of this test's own: no other test's probe is taken for it.
class ProbeCopy {
public:
    // The copy is named after this process's id in the temp folder. The log variable set here is
    // inherited by the probe when it is started, since it is created with this process's
    // environment.
    ProbeCopy() {
        wchar_t own[MAX_PATH] = L"";
        GetModuleFileNameW(nullptr, own, MAX_PATH);
        // The test executable's folder, with its trailing backslash; the probe is copied from
        // there, over any earlier copy of the same name.
        const std::wstring folder(own, wcsrchr(own, L'\\') + 1);
        const std::wstring id = std::to_wstring(GetCurrentProcessId());
        path = testfiles::TempPath((L"tolvane place probe " + id + L".exe").c_str());
        log = testfiles::TempPath((L"tolvane place probe " + id + L".log").c_str());
        copied = CopyFileW((folder + L"PROBE.EXE").c_str(), path.c_str(), FALSE) != FALSE;
        SetEnvironmentVariableW(L"TOLVANE_PROBE_LOG", log.c_str());
    }
    // A probe that was started is ended and given up to 10 s to exit before its file and log are
    // deleted.
    ~ProbeCopy() {
        if (process) {
            TerminateProcess(process.get(), 0);
            WaitForSingleObject(process.get(), 10000);
        }
        // A null value removes the variable from this process.
        SetEnvironmentVariableW(L"TOLVANE_PROBE_LOG", nullptr);
        DeleteFileW(path.c_str());
        DeleteFileW(log.c_str());
    }
    // Starts it with a window, and gives the window once it is shown; nothing after 10 s.
    HWND StartWithWindow(const std::function<void()>& pump) {
        // The path is quoted because the copy's name holds spaces.
        std::wstring command = L"\"" + path + L"\" /window /stay=60000";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info{};
        // CreateProcessW may write to its command line, so it is given the string's own buffer
        // through data().
        if (!CreateProcessW(path.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
            return nullptr;
        process.reset(info.hProcess);
        // The thread handle is not needed and is closed when the function returns.
        const platform::UniqueHandle thread(info.hThread);
        const ULONGLONG end = GetTickCount64() + 10000;
        for (;;) {
            // Every top-level window of the probe's class is checked, and only a visible one owned
            // by this very process counts.
            for (HWND window = nullptr; (window = FindWindowExW(nullptr, window, L"TolvaneProbe", nullptr)) != nullptr;) {
                DWORD owner = 0;
                GetWindowThreadProcessId(window, &owner);
                if (owner == info.dwProcessId && IsWindowVisible(window)) return window;
            }
            if (GetTickCount64() >= end) return nullptr;
            // The new window's activation is sent to this thread's windows: they must answer.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
            pump();
        }
    }
    std::wstring path, log;
    bool copied = false;
    platform::UniqueHandle process;
};

}  // namespace

TEST_F(PlaceOptions, ARowWithoutAPlaceShowsNoneAndOnlyOneRowCanTakeAPlace) {
    testsupport::RecordedPrompts prompts;
    // Row 1 has kPlace and no other options.
    Load({Entry(L"C:\\A.EXE"), Entry(L"C:\\B.EXE", WithPlace({}))});
    Select({0});
    OpenDialog([](HWND dialog) {
        // With no place the dialog shows なし and no monitor, and the limit is disabled but shows
        // 10.
        EXPECT_EQ(Text(dialog, IDC_OPTIONS_PLACE_TEXT), L"なし");
        EXPECT_EQ(Text(dialog, IDC_OPTIONS_PLACE_MONITOR), L"");
        EXPECT_EQ(Text(dialog, IDC_OPTIONS_PLACE_TAKE), L"現在の位置を使う");
        EXPECT_EQ(Text(dialog, IDC_OPTIONS_PLACE_CLEAR), L"なし");
        EXPECT_TRUE(Enabled(dialog, IDC_OPTIONS_PLACE_TAKE));
        EXPECT_FALSE(Enabled(dialog, IDC_OPTIONS_PLACE_LIMIT)) << "no place, no limit";
        EXPECT_EQ(Text(dialog, IDC_OPTIONS_PLACE_LIMIT), L"10");
        Click(dialog, IDCANCEL);
    });
    // Two rows, the one with the place leading: its place is shown, and no one window is theirs.
    Select({1, 0});
    OpenDialog([](HWND dialog) {
        EXPECT_EQ(Text(dialog, IDC_OPTIONS_PLACE_TEXT), L"位置: 1034, 20 (400×300)");
        // The monitor line gives its name and size: 3840 - 1920 by 1080 - 0 is 1920 × 1080.
        EXPECT_EQ(Text(dialog, IDC_OPTIONS_PLACE_MONITOR), L"モニター: \\\\.\\DISPLAY2 (1920×1080)");
        EXPECT_FALSE(Enabled(dialog, IDC_OPTIONS_PLACE_TAKE));
        EXPECT_TRUE(Enabled(dialog, IDC_OPTIONS_PLACE_LIMIT));
        EXPECT_EQ(Text(dialog, IDC_OPTIONS_PLACE_LIMIT), L"25");
        Click(dialog, IDCANCEL);
    });
    // Neither cancelled dialog showed a box or changed the list.
    EXPECT_TRUE(prompts.boxes.empty());
    EXPECT_FALSE(form->list.ListChanged);
}

TEST_F(PlaceOptions, NoneClearsThePlaceOfEverySelectedRowAndTheSavedFileHasNone) {
    const std::wstring file = testfiles::TempPath(L"no-place.tvd");
    // Both rows start with kPlace and no other options.
    Load({Entry(L"C:\\A.EXE", WithPlace({})), Entry(L"C:\\B.EXE", WithPlace({}))});
    Select({0, 1});
    OpenDialog([](HWND dialog) {
        Click(dialog, IDC_OPTIONS_PLACE_CLEAR);
        EXPECT_EQ(Text(dialog, IDC_OPTIONS_PLACE_TEXT), L"なし");
        EXPECT_EQ(Text(dialog, IDC_OPTIONS_PLACE_MONITOR), L"");
        EXPECT_FALSE(Enabled(dialog, IDC_OPTIONS_PLACE_LIMIT));
        // Without a place its limit is not read: a bad one stops nothing.
        SetDlgItemTextW(dialog, IDC_OPTIONS_PLACE_LIMIT, L"0");
        Click(dialog, IDOK);
    });
    // Clearing leaves both rows with no options at all, so they compare equal to {}.
    EXPECT_EQ(Options(), (std::vector<EntryOptions>{{}, {}}));
    EXPECT_TRUE(form->list.ListChanged);
    ASSERT_TRUE(launchlist::WriteDataFile(file, form->list, false, form->hwnd));
    EXPECT_EQ(testfiles::ReadBytes(file).substr(2, 2), std::string("\x64\x00", 2)) << "version 100: nothing is left to keep";
    launchlist::LaunchList read;
    // Read back, neither row has a place.
    ASSERT_TRUE(launchlist::ReadDataFile(file, read, form->hwnd));
    ASSERT_EQ(read.Count(), 2u);
    EXPECT_EQ(read.At(0).Options.Place, std::nullopt);
    EXPECT_EQ(read.At(1).Options.Place, std::nullopt);
    DeleteFileW(file.c_str());
}

TEST_F(PlaceOptions, TheLimitIsKeptAndOneOutOfRangeIsRefusedWithTheDialogStaying) {
    const std::wstring file = testfiles::TempPath(L"place-limit.tvd");
    testsupport::RecordedPrompts prompts;
    Load({Entry(L"C:\\A.EXE", WithPlace({}))});
    Select({0});
    OpenDialog([&](HWND dialog) {
        // The row's limit, 25, is shown.
        EXPECT_EQ(Text(dialog, IDC_OPTIONS_PLACE_LIMIT), L"25");
        // Each bad value is refused with one box naming the range 1 to 600, and the focus goes to
        // the limit. Unlike the delay's range, 0 is refused here, and so is an empty box.
        for (const wchar_t* bad : {L"0", L"601", L""}) {
            SCOPED_TRACE(testing::PrintToString(std::wstring(bad)));
            const size_t before = prompts.boxes.size();
            SetDlgItemTextW(dialog, IDC_OPTIONS_PLACE_LIMIT, bad);
            Click(dialog, IDOK);
            ASSERT_TRUE(IsWindow(dialog)) << "refused, the dialog stays";
            ASSERT_EQ(prompts.boxes.size(), before + 1);
            EXPECT_NE(prompts.boxes.back().text.find(L"1 から 600"), std::wstring::npos);
            EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDC_OPTIONS_PLACE_LIMIT));
        }
        // The up-down steps within its range.
        SendDlgItemMessageW(dialog, IDC_OPTIONS_PLACE_LIMIT_SPIN, UDM_SETPOS32, 0, 9999);
        EXPECT_EQ(Text(dialog, IDC_OPTIONS_PLACE_LIMIT), L"600");
        SetDlgItemTextW(dialog, IDC_OPTIONS_PLACE_LIMIT, L"\xFF14\xFF15");  // typed with the IME on
        Click(dialog, IDOK);
    });
    // One box for each of the three bad values; the full-width 45 is accepted.
    EXPECT_EQ(prompts.boxes.size(), 3u);
    launchlist::WindowPlace expected = kPlace;
    // Only the limit changes; the monitor and the window stay as in kPlace.
    expected.LimitSeconds = 45;
    EXPECT_EQ(form->list.At(0).Options, WithPlace({}, expected)) << "the place stays, with its new limit";

    // The limit is kept through the file, and an unchanged dialog leaves it.
    ASSERT_TRUE(launchlist::WriteDataFile(file, form->list, false, form->hwnd));
    launchlist::LaunchList read;
    ASSERT_TRUE(launchlist::ReadDataFile(file, read, form->hwnd));
    ASSERT_EQ(read.Count(), 1u);
    EXPECT_EQ(read.At(0).Options, WithPlace({}, expected));
    DeleteFileW(file.c_str());
    // Cleared so that an OK without changes can be seen to leave it unset.
    form->list.ListChanged = false;
    OpenDialog([](HWND dialog) { Click(dialog, IDOK); });
    EXPECT_EQ(form->list.At(0).Options, WithPlace({}, expected));
    EXPECT_FALSE(form->list.ListChanged);
}

TEST_F(PlaceOptions, TheCurrentPlaceIsTheProgramsWindowWhereItIsNow) {
    testsupport::RecordedPrompts prompts;
    ProbeCopy probe;
    ASSERT_TRUE(probe.copied);
    // The pump keeps this thread answering while the probe's window appears.
    const HWND window = probe.StartWithWindow([this] { Pump(); });
    ASSERT_NE(window, nullptr) << "the probe's window appeared";
    // A 430 x 270 window at 130, 110 on the screen.
    const RECT wanted{130, 110, 130 + 430, 110 + 270};
    ASSERT_TRUE(SetWindowPos(window, nullptr, wanted.left, wanted.top, 430, 270, SWP_NOACTIVATE | SWP_NOZORDER));
    RECT now{};
    ASSERT_TRUE(GetWindowRect(window, &now));
    ASSERT_TRUE(EqualRect(&now, &wanted));

    // The monitor it is on, at the test display's 96 DPI: the place counts from its corner.
    const std::vector<tolvane::places::Monitor> monitors = tolvane::places::CurrentMonitors();
    // The monitor that holds the whole window; the place is stored relative to its corner. If that
    // corner is 0, 0, the place is 130, 110 to 560, 380.
    const auto on = std::find_if(monitors.begin(), monitors.end(), [&](const tolvane::places::Monitor& m) {
        return m.rect.left <= wanted.left && wanted.right <= m.rect.right && m.rect.top <= wanted.top &&
               wanted.bottom <= m.rect.bottom;
    });
    ASSERT_NE(on, monitors.end());
    // Asserted at 96 DPI, so the pixels need no scaling.
    ASSERT_EQ(on->dpi, 96);
    const launchlist::ScreenRect inMonitor{wanted.left - on->rect.left, wanted.top - on->rect.top,
                                           wanted.right - on->rect.left, wanted.bottom - on->rect.top};

    // The entry names the program in another case: the same file.
    std::wstring entryPath = probe.path;
    // The upper-case path names the same file, and the row must still find the probe's window.
    CharUpperW(entryPath.data());
    Load({Entry(entryPath.c_str())});
    Select({0});
    OpenDialog([&](HWND dialog) {
        // Taking the place asks nothing when a window is found.
        Click(dialog, IDC_OPTIONS_PLACE_TAKE);
        EXPECT_TRUE(prompts.boxes.empty());
        EXPECT_EQ(Text(dialog, IDC_OPTIONS_PLACE_TEXT), L"位置: " + std::to_wstring(inMonitor.left) + L", " +
                                                            std::to_wstring(inMonitor.top) + L" (430×270)");
        EXPECT_TRUE(Enabled(dialog, IDC_OPTIONS_PLACE_LIMIT));
        Click(dialog, IDOK);
    });
    EXPECT_TRUE(prompts.boxes.empty());
    const std::optional<launchlist::WindowPlace> place = form->list.At(0).Options.Place;
    ASSERT_TRUE(place.has_value());
    // The window relative to its monitor, with the monitor's name and rectangle and the default
    // limit.
    EXPECT_EQ(place->Window, inMonitor);
    EXPECT_EQ(place->Monitor, on->name);
    EXPECT_EQ(place->MonitorRect, on->rect);
    EXPECT_EQ(place->LimitSeconds, launchlist::kDefaultPlaceLimitSeconds);
    EXPECT_TRUE(form->list.ListChanged);
}

TEST_F(PlaceOptions, WithoutAWindowOfItsProgramTheCurrentPlaceSaysSoAndChangesNothing) {
    ProbeCopy probe;  // copied, never started
    ASSERT_TRUE(probe.copied);
    // The probe's file with no process running, and a web address, which names no program; each
    // box must also name what was looked for.
    struct Case {
        std::wstring path;
        const wchar_t* says;
    } cases[] = {
        {probe.path, L"ウィンドウが見つかりません"},
        {L"https://example.com/", L"プログラムがわからない"},
    };
    // Both rows start with kPlace, so a place left unchanged still shows as its text.
    Load({Entry(cases[0].path.c_str(), WithPlace({})), Entry(cases[1].path.c_str(), WithPlace({}))});
    for (int row = 0; row < 2; ++row) {
        const Case& c = cases[row];
        SCOPED_TRACE(testing::PrintToString(c.path));
        // Recorded anew for each row, so that row's box is the first one.
        testsupport::RecordedPrompts prompts;
        Select({row});
        OpenDialog([&](HWND dialog) {
            Click(dialog, IDC_OPTIONS_PLACE_TAKE);
            ASSERT_EQ(prompts.boxes.size(), 1u);
            EXPECT_NE(prompts.boxes[0].text.find(c.says), std::wstring::npos) << testing::PrintToString(prompts.boxes[0].text);
            EXPECT_NE(prompts.boxes[0].text.find(c.path), std::wstring::npos) << "names what it looked for";
            // The row's old place is still shown after the failed take.
            EXPECT_EQ(Text(dialog, IDC_OPTIONS_PLACE_TEXT), L"位置: 1034, 20 (400×300)");
            Click(dialog, IDOK);
        });
        // An OK after a failed take leaves the options and ListChanged as they were.
        EXPECT_EQ(form->list.At(static_cast<size_t>(row)).Options, WithPlace({}));
        EXPECT_FALSE(form->list.ListChanged);
    }
}
