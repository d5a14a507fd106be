// The main window from the keyboard: the labels' access keys, the 変更 button beside 追加, an
// empty path refused, the list's focus mark and the row menu where the keyboard is; and the
// start options readable in the list itself. Keys go through the program's own loop.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/win/support.h"
#include "tolvane/resources/resource.h"
#include "tolvane/window/frm_main.h"

namespace launchlist = tolvane::launchlist;
namespace window = tolvane::window;
using launchlist::LaunchEntry;
using testsupport::StoredValue;
using window::Control;

namespace {

LaunchEntry Entry(const wchar_t* path, launchlist::EntryOptions options = {}) {
    LaunchEntry entry{path, L"", L"", launchlist::kNormal, launchlist::kRun};
    entry.Options = options;
    return entry;
}

class KeyboardEntry : public testsupport::ListTest {
protected:
    std::wstring Text(Control c) const {
        wchar_t text[512] = L"";
        GetWindowTextW(Ctl(c), text, 512);
        return text;
    }
    std::wstring Cell(int row, int column) const {
        wchar_t text[512] = L"";
        ListView_GetItemText(List(), row, column, text, 512);
        return text;
    }
    std::vector<std::wstring> Paths() const {
        std::vector<std::wstring> paths;
        for (int i = 0; i < ListView_GetItemCount(List()); ++i) paths.push_back(Cell(i, 0));
        return paths;
    }
    // Keys pressed with Shift held as well as the given modifier.
    void ShiftKey(HWND target, WPARAM key, UINT down) {
        SetFocus(target);
        BYTE state[256];
        GetKeyboardState(state);
        BYTE held[256];
        std::copy(std::begin(state), std::end(state), held);
        held[VK_SHIFT] = held[VK_LSHIFT] = 0x80;
        held[key] = 0x80;
        SetKeyboardState(held);
        PostMessageW(target, down, key, 1);
        Pump();
        held[key] = 0;
        SetKeyboardState(held);
        PostMessageW(target, down + 1, key, 0xC0000001);
        Pump();
        SetKeyboardState(state);
    }
};

}  // namespace

// A label's access key moves to the field after it, from wherever the focus is.
TEST_F(KeyboardEntry, TheLabelsAccessKeysMoveToTheirFields) {
    Load({Entry(L"a.exe")});
    SetWindowTextW(Ctl(Control::txtArgument), L"-x");
    const struct {
        WPARAM key;
        Control from, to;
    } cases[] = {
        {'P', Control::lvwPracSoft, Control::txtPracPath},
        {'W', Control::txtPracPath, Control::txtWorkingFolder},
        {'G', Control::cmdAddition, Control::txtArgument},
        {'S', Control::txtArgument, Control::lvwPracSoft},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<char>(c.key));
        Key(Ctl(c.from), c.key, kAlt);
        EXPECT_EQ(GetFocus(), Ctl(c.to));
    }
    // A field reached by its key has its text selected, as in a dialog: typing replaces it.
    Key(List(), 'G', kAlt);
    DWORD start = 0, end = 0;
    SendMessageW(Ctl(Control::txtArgument), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 2u);
}

// 変更 shows while a row is being edited and writes into it; 追加 beside it adds, and asks
// before adding an unchanged copy of the edited row.
TEST_F(KeyboardEntry, TheChangeButtonShowsWhileARowIsEditedAndAddAddsBesideIt) {
    Load({Entry(L"a.exe"), Entry(L"b.exe")});
    const HWND change = Ctl(Control::cmdChange);
    EXPECT_FALSE(IsWindowVisible(change));
    Select({0});
    Key(List(), VK_RETURN);  // edits the focused row
    ASSERT_EQ(form->list.Marked(), 0u);
    EXPECT_TRUE(IsWindowVisible(change));
    wchar_t caption[32] = L"";
    GetWindowTextW(change, caption, 32);
    EXPECT_STREQ(caption, L"変更(&C)");

    // Its access key changes the row in place.
    SetWindowTextW(Ctl(Control::txtArgument), L"-new");
    Key(Ctl(Control::txtArgument), 'C', kAlt);
    EXPECT_EQ(form->list.Count(), 2u);
    EXPECT_EQ(form->list.At(0).Argument, L"-new");
    EXPECT_TRUE(form->list.ListChanged);

    struct Case {
        const char* what;
        const wchar_t* path;
        int answer;
        size_t questions, rows;
    };
    const Case cases[] = {
        {"unchanged, No", L"a.exe", IDNO, 1, 2},
        {"unchanged, Yes", L"a.exe", IDYES, 1, 3},
        {"another path", L"c.exe", IDYES, 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::RecordedPrompts prompts(c.answer);
        SetWindowTextW(Ctl(Control::txtPracPath), c.path);
        Key(Ctl(Control::txtPracPath), 'D', kAlt);  // 追加
        EXPECT_EQ(prompts.boxes.size(), c.questions);
        if (!prompts.boxes.empty()) {
            EXPECT_NE(prompts.boxes[0].text.find(L"もう一つ追加"), std::wstring::npos);
        }
        EXPECT_EQ(form->list.Count(), c.rows);
        ASSERT_TRUE(form->list.Marked().has_value()) << "the edited row stays the one 変更 writes into";
        EXPECT_EQ(form->list.At(*form->list.Marked()).PracPath, L"a.exe");
        EXPECT_EQ(form->list.At(*form->list.Marked()).Argument, L"-new");
    }

    // Another row shown in the fields ends the editing, and the button goes with it.
    SetFocus(Ctl(Control::cmdChange));
    Select({0});
    Key(List(), VK_DOWN);
    EXPECT_FALSE(form->list.Marked());
    EXPECT_FALSE(IsWindowVisible(change));
    EXPECT_NE(GetFocus(), change);
}

TEST_F(KeyboardEntry, AddWithAnEmptyPathIsRefusedWithAMessage) {
    Load({Entry(L"a.exe")});
    for (const wchar_t* path : {L"", L"   ", L"\x3000"}) {
        testsupport::RecordedPrompts prompts;
        SetWindowTextW(Ctl(Control::txtPracPath), path);
        SetWindowTextW(Ctl(Control::txtArgument), L"-a");
        Key(Ctl(Control::txtArgument), VK_RETURN);  // as 追加
        ASSERT_EQ(prompts.boxes.size(), 1u);
        EXPECT_EQ(prompts.boxes[0].text, L"実行パスを入力してください。");
        EXPECT_EQ(form->list.Count(), 1u);
        EXPECT_FALSE(form->list.ListChanged);
        EXPECT_EQ(GetFocus(), Ctl(Control::txtPracPath));
    }
}

// With no row focused, the list takes its first row as the focus when it gets the keyboard:
// its mark shows, nothing is selected and the fields keep what they hold.
TEST_F(KeyboardEntry, TheListShowsItsFocusWhenNoRowHasIt) {
    Load({Entry(L"a.exe"), Entry(L"b.exe")});
    ASSERT_EQ(ListView_GetNextItem(List(), -1, LVNI_FOCUSED), -1);
    SetWindowTextW(Ctl(Control::txtPracPath), L"typed.exe");
    SetFocus(Ctl(Control::txtPracPath));
    Key(Ctl(Control::txtPracPath), 'S', kAlt);
    ASSERT_EQ(GetFocus(), List());
    EXPECT_EQ(ListView_GetNextItem(List(), -1, LVNI_FOCUSED), 0);
    EXPECT_EQ(ListView_GetSelectedCount(List()), 0u);
    EXPECT_EQ(Text(Control::txtPracPath), L"typed.exe");
    EXPECT_EQ(SendMessageW(List(), WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS, 0) << "the focus mark is drawn";
    // A row focused already keeps the focus.
    Select({1});
    SetFocus(Ctl(Control::txtPracPath));
    SetFocus(List());
    EXPECT_EQ(ListView_GetNextItem(List(), -1, LVNI_FOCUSED), 1);
}

namespace {
// Where the row menu opened, read while it is up and then closed.
RECT* menuPlace = nullptr;
LRESULT CALLBACK MenuPlaceWatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    if (message == WM_ENTERIDLE && wParam == MSGF_MENU) {
        if (menuPlace != nullptr) GetWindowRect(reinterpret_cast<HWND>(lParam), menuPlace);
        EndMenu();
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}
}  // namespace

// Shift+F10 and the menu key open the row menu at the focused row, wherever the mouse is.
TEST_F(KeyboardEntry, TheKeyboardOpensTheRowMenuAtTheFocusedRow) {
    std::vector<LaunchEntry> rows;
    for (const wchar_t* p : {L"a", L"b", L"c", L"d"}) rows.push_back(Entry(p));
    Load(rows);
    RECT list{};
    GetWindowRect(List(), &list);
    SetWindowSubclass(form->hwnd, MenuPlaceWatch, 1, 0);
    const struct {
        const char* what;
        int row;
        bool shiftF10;
    } cases[] = {{"menu key", 2, false}, {"Shift+F10", 1, true}, {"menu key, first row", 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetCursorPos(list.right + 200, list.bottom + 200);  // far from every row
        Select({c.row});
        RECT place{-1, -1, -1, -1};
        menuPlace = &place;
        if (c.shiftF10) {
            ShiftKey(List(), VK_F10, WM_SYSKEYDOWN);
        } else {
            Key(List(), VK_APPS);
        }
        menuPlace = nullptr;
        RECT row{};
        ListView_GetItemRect(List(), c.row, &row, LVIR_LABEL);
        MapWindowPoints(List(), nullptr, reinterpret_cast<POINT*>(&row), 2);
        ASSERT_NE(place.left, -1) << "the menu opened";
        EXPECT_EQ(place.left, row.left);
        EXPECT_EQ(place.top, row.bottom);
    }
    RemoveWindowSubclass(form->hwnd, MenuPlaceWatch, 1);
}

// The options' column reads out what each row does beyond a plain start, as the list's own text
// (what a screen reader reads); its header sorts nothing and stores nothing.
TEST_F(KeyboardEntry, TheOptionsColumnShowsEachRowsOptionsAndIsNoSortKey) {
    using launchlist::IfRunning;
    using launchlist::WaitMode;
    Load({Entry(L"b.exe", {5, WaitMode::Exit, 30, true, IfRunning::Skip, {}}), Entry(L"a.exe"),
          Entry(L"c.exe", {0, WaitMode::None, 90, false, IfRunning::Start, {}})});
    HWND header = ListView_GetHeader(List());
    ASSERT_EQ(Header_GetItemCount(header), 6);
    wchar_t caption[64] = L"";
    HDITEMW item{};
    item.mask = HDI_TEXT;
    item.pszText = caption;
    item.cchTextMax = 64;
    Header_GetItem(header, 5, &item);
    EXPECT_STREQ(caption, L"詳細設定");
    const struct {
        const wchar_t* path;
        const wchar_t* options;
    } cases[] = {
        {L"a.exe", L""},
        {L"b.exe", L"5秒後, 終了待ち (最長30秒), 管理者, 実行中は起動しない"},
        {L"c.exe", L""},  // a limit kept while nothing waits is no option
    };
    const std::vector<std::wstring> before = Paths();
    for (const auto& c : cases) {
        const auto at = std::find(before.begin(), before.end(), c.path);
        ASSERT_NE(at, before.end()) << c.path;
        EXPECT_EQ(Cell(static_cast<int>(at - before.begin()), 5), c.options) << c.path;
    }

    // The whole column is in sight at the first start's size, beside a vertical scroll bar too.
    RECT outer{};
    GetWindowRect(List(), &outer);
    int right = 0;
    for (int i = 0; i < 6; ++i) right += ListView_GetColumnWidth(List(), i);
    EXPECT_LE(right, outer.right - outer.left - 2 * GetSystemMetrics(SM_CXEDGE) - GetSystemMetrics(SM_CXVSCROLL));

    const int16_t sortKey = form->sort.key;
    const int32_t sortOrder = form->sort.order;
    testsupport::ClearSettings();
    RECT r{};
    Header_GetItemRect(header, 5, &r);
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    PostMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(header, WM_LBUTTONUP, 0, at);
    Pump();
    EXPECT_EQ(Paths(), before);
    EXPECT_EQ(form->sort.key, sortKey);
    EXPECT_EQ(form->sort.order, sortOrder);
    EXPECT_FALSE(StoredValue(L"Data", L"SortKey"));
    EXPECT_FALSE(StoredValue(L"Data", L"SortOrder"));
}
