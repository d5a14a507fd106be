// Editing rows in place, the launch order the user arranges, the run-state key, Enter in the
// argument field, typing in the list and the list's context menu: through the keys, clicks and
// messages a user's actions give.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/test_files.h"
#include "tests/win/support.h"
#include "tolvane/launchlist/data_file.h"
#include "tolvane/window/file_commands.h"
#include "tolvane/resources/resource.h"
#include "tolvane/window/frm_main.h"
#include "tolvane/window/list_view.h"

namespace launchlist = tolvane::launchlist;
namespace window = tolvane::window;
using launchlist::LaunchEntry;
using testsupport::StoredValue;
using window::Control;

namespace {

// GetTempPathW returns the folder with a trailing backslash, so name is appended with no
// separator.
std::wstring TempFile(const wchar_t* name) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    return std::wstring(temp) + name;
}

// The fields go in the order path, working folder, argument, window state, run state, as the full
// aggregate in ADoubleClickedRowIsChangedInPlaceWithCtrlEnter also shows. Only the path and run
// state vary here, and the run state is kRun unless given.
LaunchEntry Entry(const wchar_t* path, uint8_t run = launchlist::kRun) {
    return LaunchEntry{path, L"", L"", launchlist::kNormal, run};
}

// Helpers that read the list control as it is drawn, so tests compare what a user sees and not the
// order held in form->list. They also build the mouse messages a user's clicks would give.
class RowCommands : public testsupport::ListTest {
protected:
    // Reads column 0 of each row from top to bottom: this is the shown order, which in a sorted
    // view is not the launch order. Text past 511 characters is cut by the buffer.
    std::vector<std::wstring> Paths() {
        std::vector<std::wstring> paths;
        for (int i = 0; i < ListView_GetItemCount(List()); ++i) {
            wchar_t text[512] = L"";
            ListView_GetItemText(List(), i, 0, text, 512);
            paths.emplace_back(text);
        }
        return paths;
    }

    // Starting at -1 searches from the first row. Each call returns the next selected index after
    // i, and -1 when none is left, so the result is ascending.
    std::vector<int> SelectedRows() {
        std::vector<int> rows;
        for (int i = ListView_GetNextItem(List(), -1, LVNI_SELECTED); i >= 0; i = ListView_GetNextItem(List(), i, LVNI_SELECTED))
            rows.push_back(i);
        return rows;
    }

    std::wstring Text(Control c) {
        wchar_t text[512] = L"";
        GetWindowTextW(Ctl(c), text, 512);
        return text;
    }

    // Takes the middle of the row's label rectangle in the list's client coordinates, which is
    // what a mouse message's lParam holds. A label from (20, 40) to (120, 56) gives (70, 48).
    POINT RowCentre(int row) {
        RECT r{};
        ListView_GetItemRect(List(), row, &r, LVIR_LABEL);
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    // Sends the four messages a real double-click gives, in that order. The first press and
    // release select the row as a single click does, and WM_LBUTTONDBLCLK then counts as the
    // second click. Pump lets whatever the window posted in answer be handled before the test
    // looks.
    void DoubleClick(int row) {
        const POINT at = RowCentre(row);
        const LPARAM where = MAKELPARAM(at.x, at.y);
        SendMessageW(List(), WM_LBUTTONDOWN, MK_LBUTTON, where);
        SendMessageW(List(), WM_LBUTTONUP, 0, where);
        SendMessageW(List(), WM_LBUTTONDBLCLK, MK_LBUTTON, where);
        SendMessageW(List(), WM_LBUTTONUP, 0, where);
        Pump();
    }

    // True when any header column carries an up or down arrow; it tells neither which column nor
    // which direction.
    bool SortArrowShown() {
        HWND header = ListView_GetHeader(List());
        for (int i = 0; i < Header_GetItemCount(header); ++i) {
            HDITEMW item{};
            item.mask = HDI_FORMAT;
            Header_GetItem(header, i, &item);
            if (item.fmt & (HDF_SORTUP | HDF_SORTDOWN)) return true;
        }
        return false;
    }
};

}  // namespace

// Two clicks on column 0 give ascending order because one click sorts descending, as the reopened
// list at the end shows (new, d, c, b, a).
TEST_F(RowCommands, MovedRowsAreSavedStartedAndReopenedInTheArrangedOrder) {
    Load({Entry(L"d"), Entry(L"b"), Entry(L"a"), Entry(L"c")});
    EXPECT_EQ(Paths(), (std::vector<std::wstring>{L"d", L"b", L"a", L"c"})) << "a new user sees the file's order";
    EXPECT_FALSE(SortArrowShown());
    ClickHeader(0);
    ClickHeader(0);
    ASSERT_EQ(Paths(), (std::vector<std::wstring>{L"a", L"b", L"c", L"d"}));
    ASSERT_TRUE(SortArrowShown());
    Select({0});
    // Row 0 is the top row, so Alt+Up has nothing to move. The test expects the sorted view, its
    // stored flag and ListChanged all to stay as they were.
    Key(List(), VK_UP, kAlt);  // nothing can move
    EXPECT_TRUE(SortArrowShown()) << "a move that moves nothing changes no view";
    EXPECT_EQ(StoredValue(L"Data", L"SortedView"), L"1");
    EXPECT_FALSE(form->list.ListChanged);

    // Moving in a sorted view: what is shown becomes the launch order.
    Select({2});
    // Row 2 is c in a, b, c, d. Moving it up gives a, c, b, d, and from then on that shown order
    // is the launch order.
    Key(List(), VK_UP, kAlt);
    EXPECT_EQ(Paths(), (std::vector<std::wstring>{L"a", L"c", L"b", L"d"}));
    EXPECT_EQ(SelectedRows(), (std::vector<int>{1})) << "the moved row stays selected";
    EXPECT_FALSE(SortArrowShown());
    EXPECT_EQ(StoredValue(L"Data", L"SortKey"), L"0") << "the shared values keep their meaning";
    EXPECT_EQ(StoredValue(L"Data", L"SortOrder"), L"0");
    EXPECT_EQ(StoredValue(L"Data", L"SortedView"), L"0");
    EXPECT_TRUE(form->list.ListChanged);

    // Rows 0 and 1 (a, c) move down as a block through the popup command, giving b, a, c, d. Two
    // Alt+Down presses then take them to rows 2 and 3, and the second press finds no room left.
    Select({0, 1});
    SendMessageW(form->hwnd, WM_COMMAND, IDM_POPUP_MOVE_DOWN, 0);
    EXPECT_EQ(Paths(), (std::vector<std::wstring>{L"b", L"a", L"c", L"d"}));
    Key(List(), VK_DOWN, kAlt);
    Key(List(), VK_DOWN, kAlt);  // at the bottom: stays
    EXPECT_EQ(Paths(), (std::vector<std::wstring>{L"b", L"d", L"a", L"c"}));
    EXPECT_EQ(SelectedRows(), (std::vector<int>{2, 3}));

    // An added row goes after the chosen one, and the file holds the order shown.
    SetWindowTextW(Ctl(Control::txtPracPath), L"new");
    // Rows 2 and 3 (a, c) are selected, so the new row lands at index 3, right after a and before
    // c.
    SendMessageW(Ctl(Control::cmdAddition), BM_CLICK, 0, 0);
    const std::wstring file = TempFile(L"arranged.tvd");
    // The written file is read back into a separate LaunchList, so the check sees what the file
    // holds and not the form's own list.
    ASSERT_TRUE(launchlist::WriteDataFile(file, form->list, false, form->hwnd));
    launchlist::LaunchList read;
    ASSERT_TRUE(launchlist::ReadDataFile(file, read, nullptr));
    std::vector<std::wstring> stored;
    for (const LaunchEntry& e : read.Entries()) stored.push_back(e.PracPath);
    EXPECT_EQ(stored, (std::vector<std::wstring>{L"b", L"d", L"a", L"new", L"c"}));

    // A new start shows the file as arranged; a header click sorts again.
    form.reset();
    // A new window reads the stored sort values at start. The move left SortedView at 0, so the
    // reopened file shows in its own order.
    form = testsupport::OpenMainWindow();
    window::OpenListFile(*form, file);
    EXPECT_EQ(Paths(), stored);
    EXPECT_FALSE(SortArrowShown());
    ClickHeader(0);
    // One click sorts descending by path, and "new" comes first because 'n' sorts after 'd'.
    EXPECT_EQ(Paths(), (std::vector<std::wstring>{L"new", L"d", L"c", L"b", L"a"}));
    EXPECT_TRUE(SortArrowShown());
    EXPECT_EQ(StoredValue(L"Data", L"SortKey"), L"0");
    EXPECT_EQ(StoredValue(L"Data", L"SortedView"), L"1");
    DeleteFileW(file.c_str());
}

TEST_F(RowCommands, ASortIsAViewThatNoSaveWrites) {
    // List A arranged by hand, list B sorted by the user.
    const std::wstring fileA = TempFile(L"arranged-a.tvd"), fileB = TempFile(L"sorted-b.tvd");
    launchlist::LaunchList a, b;
    a.AddRead({Entry(L"c"), Entry(L"a"), Entry(L"b")});
    b.AddRead({Entry(L"y"), Entry(L"z")});
    ASSERT_TRUE(launchlist::WriteDataFile(fileA, a, false, nullptr));
    ASSERT_TRUE(launchlist::WriteDataFile(fileB, b, false, nullptr));
    const std::string bytesA = testfiles::ReadBytes(fileA);
    // B's header click sorts descending, and that sort stays for the next file opened. So A shows
    // as c, b, a, while its file holds c, a, b.
    window::OpenListFile(*form, fileB);
    ClickHeader(0);
    EXPECT_EQ(Paths(), (std::vector<std::wstring>{L"z", L"y"}));

    // A opened again: shown sorted, saved in its own order.
    window::OpenListFile(*form, fileA);
    EXPECT_EQ(Paths(), (std::vector<std::wstring>{L"c", L"b", L"a"}));
    Select({1});
    // Two presses of Space switch row 1's run state and then switch it back. The entries then
    // equal the file's, but ListChanged is set, so Ctrl+S really writes. Equal bytes afterwards
    // show the sorted view was not saved.
    Key(List(), VK_SPACE);
    Key(List(), VK_SPACE);  // changed, and back as it was
    ASSERT_TRUE(form->list.ListChanged);
    Key(List(), 'S', kCtrl);
    EXPECT_FALSE(form->list.ListChanged) << "saved";
    EXPECT_EQ(testfiles::ReadBytes(fileA), bytesA);

    // Back to the file's order from the keyboard, and sorted again.
    Key(List(), '0', kCtrl);
    // Ctrl+0 shows the file's order and clears the sorted flag; Ctrl+1 then sorts again, here
    // ascending (a, b, c).
    EXPECT_EQ(Paths(), (std::vector<std::wstring>{L"c", L"a", L"b"}));
    EXPECT_FALSE(SortArrowShown());
    EXPECT_EQ(StoredValue(L"Data", L"SortedView"), L"0");
    EXPECT_EQ(StoredValue(L"Data", L"SortKey"), L"0");
    Key(List(), '1', kCtrl);
    EXPECT_EQ(Paths(), (std::vector<std::wstring>{L"a", L"b", L"c"}));
    EXPECT_TRUE(SortArrowShown());
    EXPECT_EQ(StoredValue(L"Data", L"SortedView"), L"1");
    DeleteFileW(fileA.c_str());
    DeleteFileW(fileB.c_str());
}

TEST_F(RowCommands, AnOutOfRangeSortKeyIsReadAsTheFileOrderAndPutRight) {
    // An earlier version stored -1 for the order arranged by hand; other readers take 0 to 4.
    form.reset();
    // The window is closed before the values are stored, so the new window reads them at start.
    // The test expects it to show the file's order with no arrow and to write SortKey back as 0.
    testsupport::StoreValue(L"Data", L"SortKey", L"-1");
    testsupport::StoreValue(L"Data", L"SortedView", L"1");
    form = testsupport::OpenMainWindow();
    Load({Entry(L"b"), Entry(L"a")});
    EXPECT_EQ(Paths(), (std::vector<std::wstring>{L"b", L"a"}));
    EXPECT_FALSE(SortArrowShown());
    EXPECT_EQ(StoredValue(L"Data", L"SortKey"), L"0");
}

TEST_F(RowCommands, ADoubleClickedRowIsChangedInPlaceWithCtrlEnter) {
    // The sort is set before Load, so the loaded rows arrive already ordered by path: a.exe,
    // b.exe, c.exe.
    ClickHeader(0);
    ClickHeader(0);  // shown sorted on paths, ascending
    Load({LaunchEntry{L"a.exe", L"C:\\w", L"-old", launchlist::kMaximised, launchlist::kRun}, Entry(L"b.exe"),
          Entry(L"c.exe")});
    // The double-click copies row 0's fields into the edit boxes and makes it the row being
    // edited.
    DoubleClick(0);
    ASSERT_EQ(Text(Control::txtArgument), L"-old");
    EXPECT_EQ(form->list.Marked(), 0u);
    SetWindowTextW(Ctl(Control::txtArgument), L"-new");
    SetWindowTextW(Ctl(Control::txtPracPath), L"z.exe");  // sorted on paths: the row moves down
    // Ctrl+Enter in the argument field writes the fields back into the edited row. The list is
    // sorted ascending by path, so z.exe moves from row 0 to row 2. The working folder and window
    // state, which the test did not touch, keep the row's values.
    Key(Ctl(Control::txtArgument), VK_RETURN, kCtrl);
    EXPECT_EQ(Paths(), (std::vector<std::wstring>{L"b.exe", L"c.exe", L"z.exe"}));
    const LaunchEntry& changed = form->list.At(2);
    EXPECT_EQ(changed.Argument, L"-new");
    EXPECT_EQ(changed.WorkingFolder, L"C:\\w");
    EXPECT_EQ(changed.WindowState, launchlist::kMaximised);
    EXPECT_EQ(form->list.Marked(), 2u) << "still the row being edited";
    EXPECT_EQ(SelectedRows(), (std::vector<int>{2}));
    EXPECT_TRUE(form->list.ListChanged);
    EXPECT_EQ(form->list.Count(), 3u) << "changed, not added";

    // Another row shown in the fields ends the editing: Ctrl+Enter then changes nothing.
    Select({0});
    // Down from row 0 shows c.exe in the fields, and that ends the editing. Ctrl+Enter then has no
    // row to change, so no entry may end up holding "-lost".
    Key(List(), VK_DOWN);
    ASSERT_EQ(Text(Control::txtPracPath), L"c.exe");
    EXPECT_FALSE(form->list.Marked());
    SetWindowTextW(Ctl(Control::txtArgument), L"-lost");
    Key(List(), VK_RETURN, kCtrl);
    for (const LaunchEntry& e : form->list.Entries()) EXPECT_NE(e.Argument, L"-lost");

    // Enter on the focused row edits it as a double-click does.
    Key(List(), VK_RETURN);
    // c.exe is row 1 of b, c, z, so Enter makes that row the edited one.
    EXPECT_EQ(form->list.Marked(), 1u);
    EXPECT_EQ(Text(Control::txtPracPath), L"c.exe");
}

TEST_F(RowCommands, SpaceSwitchesTheSelectedRowsToTheOppositeOfTheFocusedOne) {
    // b is already stopped and stays stopped. The selected rows all take the opposite of the
    // focused row's state; each row is not flipped on its own.
    Load({Entry(L"a", launchlist::kRun), Entry(L"b", launchlist::kStop), Entry(L"c", launchlist::kRun)});
    Select({0, 1});  // focused a: runs, so both stop
    Key(List(), VK_SPACE);
    EXPECT_EQ(form->list.At(0).PracState, launchlist::kStop);
    EXPECT_EQ(form->list.At(1).PracState, launchlist::kStop);
    EXPECT_EQ(form->list.At(2).PracState, launchlist::kRun);
    EXPECT_TRUE(form->list.ListChanged);

    // Sorted on the run state, the switched rows move and stay selected.
    form->sort.key = 4;
    // The sort is set directly instead of by a header click. ApplySortOrder then reorders and
    // RefreshListView redraws.
    form->sort.order = 0;
    form->sort.shown = true;
    window::ApplySortOrder(*form);
    window::RefreshListView(*form);
    ASSERT_EQ(Paths(), (std::vector<std::wstring>{L"c", L"a", L"b"}));  // 実行 before 停止, equal rows as they were
    Select({2});
    // Row 2 is b. The popup's run-state command switches it to run and the view sorts again at
    // once, moving b to the top. The selection follows b, not row 2.
    SendMessageW(form->hwnd, WM_COMMAND, IDM_POPUP_RUN_STATE, 0);
    EXPECT_EQ(Paths(), (std::vector<std::wstring>{L"b", L"c", L"a"})) << "equal rows in the launch order";
    EXPECT_EQ(form->list.At(0).PracState, launchlist::kRun);
    std::vector<std::wstring> selected;
    // Maps the selected indices to paths, so the check names the row and not its position.
    for (int row : SelectedRows()) selected.push_back(Paths()[row]);
    EXPECT_EQ(selected, (std::vector<std::wstring>{L"b"}));
}

TEST_F(RowCommands, EnterInTheArgumentFieldAddsTheRow) {
    SetWindowTextW(Ctl(Control::txtPracPath), L"C:\\x.exe");
    SetWindowTextW(Ctl(Control::txtArgument), L"-a");
    Key(Ctl(Control::txtArgument), VK_RETURN);
    ASSERT_EQ(form->list.Count(), 1u);
    EXPECT_EQ(form->list.At(0).Argument, L"-a");
    EXPECT_EQ(Text(Control::txtArgument), L"-a") << "no new line, no lost text";
    // Focus stays in the argument field after the row is added, so the user can go on typing
    // there.
    EXPECT_EQ(GetFocus(), Ctl(Control::txtArgument));
}

TEST_F(RowCommands, TypingInTheListJumpsToTheFileName) {
    // Every path starts with "C:\", so a match on the whole text could not take 'n' to notepad.
    // The jump to row 2 comes from matching the file name.
    Load({Entry(L"C:\\apps\\alpha.exe"), Entry(L"C:\\apps\\beta.exe"), Entry(L"C:\\tools\\notepad.exe")});
    Select({0});
    SetFocus(List());
    // Posted and then pumped, so the character comes through the message loop as a typed key does.
    // An lParam of 1 is a repeat count of one.
    PostMessageW(List(), WM_CHAR, L'n', 1);
    Pump();
    EXPECT_EQ(ListView_GetNextItem(List(), -1, LVNI_FOCUSED), 2);
    EXPECT_EQ(Text(Control::txtPracPath), L"C:\\tools\\notepad.exe") << "shown as a keyboard move shows it";
}

namespace {
// The menu the list opened, read while it is up and then closed.
struct OpenedMenu {
    // shown is set as soon as any popup menu initialises. items holds each item's text with "
    // [grey]" and " [check]" markers; separators and empty texts are left out.
    bool shown = false;
    std::vector<std::wstring> items;
};
// Points at the record of the right-click under way; MenuWatch ignores menus while it is null.
OpenedMenu* opened = nullptr;

// Subclass procedure for the main window, which the test expects to own the menu. WM_INITMENUPOPUP
// arrives before the menu is drawn, so the items and their states are read there. WM_ENTERIDLE
// with MSGF_MENU comes once the menu's modal loop waits for input, and EndMenu then closes the
// menu, so the call that opened it returns without a user. Every message still goes on to
// DefSubclassProc.
LRESULT CALLBACK MenuWatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    if (message == WM_INITMENUPOPUP && opened != nullptr) {
        HMENU menu = reinterpret_cast<HMENU>(wParam);
        opened->shown = true;
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            wchar_t text[128] = L"";
            GetMenuStringW(menu, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
            const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
            // Separators are skipped only after their text is fetched, since the state tells them
            // apart and not the text.
            if (state & MF_SEPARATOR) continue;
            std::wstring item = text;
            if (state & MF_GRAYED) item += L" [grey]";
            if (state & MF_CHECKED) item += L" [check]";
            if (!item.empty()) opened->items.push_back(item);
        }
    }
    if (message == WM_ENTERIDLE && wParam == MSGF_MENU) EndMenu();
    return DefSubclassProc(hwnd, message, wParam, lParam);
}
}  // namespace

TEST_F(RowCommands, ARightClickOpensTheRowMenuWithItsItemsForTheSelection) {
    // Row 1 is b, which is stopped, and no row is being edited. So the Ctrl+Enter item is grey,
    // the Alt+↑ item is open because row 1 can move up, and the Space item has no check. After the
    // double-click edits row 0 (a, which runs), the Ctrl+Enter item opens, Alt+↑ greys at the top,
    // and the Space item is checked.
    Load({Entry(L"a"), Entry(L"b", launchlist::kStop), Entry(L"c")});
    // Subclass id 1 on the main window, removed at the end with the same id.
    SetWindowSubclass(form->hwnd, MenuWatch, 1, 0);
    // opened points at the lambda's local record only while Pump runs. It is reset before the
    // record goes out of scope, so MenuWatch never writes to a record that is gone.
    auto rightClick = [&](int row) {
        OpenedMenu menu;
        opened = &menu;
        const POINT at = RowCentre(row);
        // Posted: the list view waits in its own loop for the button's release after the press.
        PostMessageW(List(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
        // Both button messages are queued before Pump, so the release is already waiting when the
        // list view handles the press.
        PostMessageW(List(), WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        Pump();
        opened = nullptr;
        return menu;
    };
    OpenedMenu menu = rightClick(1);  // a right click selects the row under it
    ASSERT_TRUE(menu.shown);
    EXPECT_EQ(menu.items, (std::vector<std::wstring>{L"選択項目を実行(&R)", L"変更(&C)\tCtrl+Enter [grey]",
                                                     L"詳細設定(&O)...\tAlt+Enter", L"上へ(&U)\tAlt+↑",
                                                     L"下へ(&W)\tAlt+↓", L"実行する(&A)\tSpace", L"並べ替え(&S)",
                                                     L"削除(&D)"}));
    Select({0});
    DoubleClick(0);
    menu = rightClick(0);
    EXPECT_EQ(menu.items, (std::vector<std::wstring>{L"選択項目を実行(&R)", L"変更(&C)\tCtrl+Enter",
                                                     L"詳細設定(&O)...\tAlt+Enter", L"上へ(&U)\tAlt+↑ [grey]",
                                                     L"下へ(&W)\tAlt+↓", L"実行する(&A)\tSpace [check]",
                                                     L"並べ替え(&S)", L"削除(&D)"}));
    // The context-menu key opens the same menu.
    OpenedMenu keyed;
    opened = &keyed;
    // With opened set, the context-menu key goes through the same watch; the test checks only that
    // a menu came up.
    Key(List(), VK_APPS);
    opened = nullptr;
    EXPECT_TRUE(keyed.shown);
    RemoveWindowSubclass(form->hwnd, MenuWatch, 1);
}
