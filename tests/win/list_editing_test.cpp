/*
 * Tests editing of the launch list on a real main form. The Add button copies the path, folder,
 * argument, window-state option and run box into a new row, and a row click copies a row back into
 * those fields. The Delete key asks before removing the selected rows, and header clicks sort the
 * view and store the sort in the settings. The fixture's helpers drive the controls with window
 * messages and read the list view back cell by cell. Several tests depend on state left by their
 * earlier steps: ListChanged, the selection and the sort column.
 */
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>

#include "tests/win/support.h"
#include "platform/message_loop.h"
#include "tolvane/resources/resource.h"
#include "tolvane/startup/program.h"
#include "tolvane/window/frm_main.h"
#include "tolvane/window/list_editing.h"
#include "tolvane/window/list_view.h"

namespace launchlist = tolvane::launchlist;
namespace window = tolvane::window;
using launchlist::LaunchEntry;
using window::Control;
using testsupport::StoredValue;

namespace {

// Builds a row in the normal window state and the run state, with an empty argument; the folder
// defaults to empty.
LaunchEntry Entry(const wchar_t* path, const wchar_t* folder = L"") {
    return LaunchEntry{path, folder, L"", launchlist::kNormal, launchlist::kRun};
}

class ListEditing : public testsupport::FormTest {
protected:
    // Without the program's accelerators: these tests send the commands themselves.
    void Pump() {
        // Handles only the messages already waiting, so notifications caused by the sent messages
        // are processed before the checks.
        platform::PumpWaitingMessages();
    }

    // The option index picks one of the three window-state buttons and clears the other two; an
    // index outside 0..2 leaves none checked.
    void Fields(const wchar_t* path, const wchar_t* folder, const wchar_t* argument, int option, bool run) {
        SetWindowTextW(Ctl(Control::txtPracPath), path);
        SetWindowTextW(Ctl(Control::txtWorkingFolder), folder);
        SetWindowTextW(Ctl(Control::txtArgument), argument);
        // The array order maps the index to a label: the tests show that 0 reads 普通, 1 reads 最大化
        // and 2 reads 最小化.
        const Control options[] = {Control::optWindowState0, Control::optWindowState1, Control::optWindowState2};
        for (int i = 0; i < 3; ++i)
            SendMessageW(Ctl(options[i]), BM_SETCHECK, i == option ? BST_CHECKED : BST_UNCHECKED, 0);
        SendMessageW(Ctl(Control::chkPractice), BM_SETCHECK, run ? BST_CHECKED : BST_UNCHECKED, 0);
    }

    std::wstring Text(Control c) {
        wchar_t text[512];
        // Text longer than 511 characters comes back cut off.
        GetWindowTextW(Ctl(c), text, 512);
        return text;
    }

    std::vector<std::wstring> Row(int row) {
        std::vector<std::wstring> cells;
        // There are five columns: path, folder, argument, window-state label and run-state label.
        for (int column = 0; column < 5; ++column) {
            // Starts empty, so a cell the read cannot fill compares as an empty string.
            wchar_t text[512] = L"";
            ListView_GetItemText(List(), row, column, text, 512);
            cells.emplace_back(text);
        }
        return cells;
    }

    std::vector<std::wstring> Paths() {
        std::vector<std::wstring> paths;
        for (int i = 0; i < ListView_GetItemCount(List()); ++i) paths.push_back(Row(i)[0]);
        return paths;
    }

    void PressAdd() { SendMessageW(Ctl(Control::cmdAddition), BM_CLICK, 0, 0); }

    // AddRead appends to the form's list, and RefreshListView rebuilds the view from it; the view
    // shows nothing new until the refresh.
    void Load(std::vector<LaunchEntry> rows) {
        form->list.AddRead(std::move(rows));
        window::RefreshListView(*form);
    }

    void Select(std::initializer_list<int> rows) {
        // Item -1 clears the selection of every row first, so the call replaces the selection, and
        // an empty list leaves nothing selected.
        ListView_SetItemState(List(), -1, 0, LVIS_SELECTED);
        for (int row : rows) ListView_SetItemState(List(), row, LVIS_SELECTED, LVIS_SELECTED);
    }

    void Key(HWND target, WORD key) {
        // The key goes straight to the control, so no accelerator sees it; 0xC0000001 sets the
        // previous-state and transition bits that a real key release carries.
        SendMessageW(target, WM_KEYDOWN, key, 1);
        SendMessageW(target, WM_KEYUP, key, 0xC0000001);
        Pump();
    }

    // A real click on the header item, as the mouse gives it.
    void ClickHeader(int column) { testsupport::ClickListHeader(*form, column); }

    bool Checked(Control c) { return SendMessageW(Ctl(c), BM_GETCHECK, 0, 0) == BST_CHECKED; }
};

}  // namespace

TEST_F(ListEditing, AddTakesTheFieldsAsTheyStand) {
    Fields(L" A", L"", L"", 0, true);  // an empty path is refused (KeyboardEntry)
    PressAdd();
    // The leading space is kept; option 0 and the checked box show as 普通 and 実行.
    EXPECT_EQ(Row(0), (std::vector<std::wstring>{L" A", L"", L"", L"普通", L"実行"}));
    EXPECT_TRUE(form->list.ListChanged);

    Fields(L" C:\\b.exe ", L"C:\\", L"-a", 2, false);
    PressAdd();
    Fields(L" C:\\b.exe ", L"D:\\", L"-b", 1, true);
    PressAdd();
    // Rows 1 and 2 share one path, so duplicate paths are accepted.
    ASSERT_EQ(ListView_GetItemCount(List()), 3);
    // Each after the one added before it (which Add leaves chosen).
    EXPECT_EQ(Row(1), (std::vector<std::wstring>{L" C:\\b.exe ", L"C:\\", L"-a", L"最小化", L"停止"}));
    EXPECT_EQ(Row(2), (std::vector<std::wstring>{L" C:\\b.exe ", L"D:\\", L"-b", L"最大化", L"実行"}));
    EXPECT_EQ(Text(Control::txtArgument), L"-b") << "the fields keep their contents";
}

TEST_F(ListEditing, ClickingARowFillsTheFields) {
    Fields(L"C:\\x.exe", L"C:\\w", L"a b", 2, false);
    PressAdd();
    // The fields are cleared here so that the checks below prove the click refilled them.
    Fields(L"", L"", L"", 0, true);
    // Window state 9 and run state 5 match none of the codes; the loaded row follows the added
    // one, at index 1.
    Load({LaunchEntry{L"C:\\y.exe", L"", L"", 9, 5}});
    const bool changed = form->list.ListChanged;
    window::lvwPracSoft_ItemClick(*form, 0);
    EXPECT_EQ(Text(Control::txtPracPath), L"C:\\x.exe");
    EXPECT_EQ(Text(Control::txtWorkingFolder), L"C:\\w");
    EXPECT_EQ(Text(Control::txtArgument), L"a b");
    EXPECT_TRUE(Checked(Control::optWindowState2));
    EXPECT_FALSE(Checked(Control::optWindowState0));
    EXPECT_FALSE(Checked(Control::chkPractice));

    // An unknown window state selects "normal"; a run state other than "run" clears the box.
    window::lvwPracSoft_ItemClick(*form, 1);
    EXPECT_TRUE(Checked(Control::optWindowState0));
    EXPECT_FALSE(Checked(Control::optWindowState2));
    EXPECT_FALSE(Checked(Control::chkPractice));
    // Filling the fields from a row leaves the changed flag as it was.
    EXPECT_EQ(form->list.ListChanged, changed);
    // The caption must match in full: the prefix 最大 finds nothing and gives 0, the normal state's
    // index.
    EXPECT_EQ(window::OptionIndexByCaption(*form, L"最大化"), 1);
    EXPECT_EQ(window::OptionIndexByCaption(*form, L"最大"), 0);
}

TEST_F(ListEditing, DeleteKeyRemovesExactlyTheSelectedRowsAfterYes) {
    Load({Entry(L"a"), Entry(L"b"), Entry(L"c"), Entry(L"d"), Entry(L"e")});
    struct Case {
        const char* name;
        std::initializer_list<int> selected;
        int answer;
        std::vector<std::wstring> left;
        bool changed;
    };
    const Case cases[] = {
        {"No", {1, 3}, IDNO, {L"a", L"b", L"c", L"d", L"e"}, false},
        {"Yes", {1, 3}, IDYES, {L"a", L"c", L"e"}, true},
        {"nothing selected", {}, IDYES, {L"a", L"c", L"e"}, true},
    };
    // The cases share one list: "nothing selected" starts from a, c, e as left by "Yes". It still
    // gets the prompt, removes nothing and sets ListChanged.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag is reset for each case, so each case's expectation covers only its own key
        // press.
        form->list.ListChanged = false;
        Select(c.selected);
        // Answers the prompt with the case's button and records every box shown while in scope.
        testsupport::RecordedPrompts prompts(c.answer);
        SetFocus(List());
        Key(List(), VK_DELETE);
        // Exactly one prompt each time, even with no row selected.
        ASSERT_EQ(prompts.boxes.size(), 1u);
        EXPECT_EQ(prompts.boxes[0].text, L"リストから選択されている項目を削除してもいいですか？");
        EXPECT_EQ(prompts.boxes[0].flags, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
        EXPECT_EQ(Paths(), c.left);
        EXPECT_EQ(form->list.ListChanged, c.changed);
        if (c.answer == IDYES) {
            EXPECT_EQ(GetFocus(), List());
        }
    }
}

TEST_F(ListEditing, HeaderClicksFlipTheOrderAndAreStored) {
    Load({Entry(L"b", L"x2"), Entry(L"a", L"x10"), Entry(L"c", L"x1")});
    form->list.ListChanged = false;
    // Before any header click, no sort is applied.
    EXPECT_EQ(Paths(), (std::vector<std::wstring>{L"b", L"a", L"c"})) << "a new user sees the file's order";
    struct Step {
        int column;
        std::vector<std::wstring> paths;
        const wchar_t* key;
        const wchar_t* order;
    };
    // A new column starts descending and each further click flips it. The key is the column index,
    // and the order is 1 for descending and 0 for ascending.
    const Step steps[] = {
        {1, {L"a", L"b", L"c"}, L"1", L"1"},  // folders descending, digits as numbers: x10 x2 x1
        {1, {L"c", L"b", L"a"}, L"1", L"0"},
        {0, {L"c", L"b", L"a"}, L"0", L"1"},
    };
    for (const Step& s : steps) {
        ClickHeader(s.column);
        EXPECT_EQ(Paths(), s.paths) << "column " << s.column;
        EXPECT_EQ(StoredValue(L"Data", L"SortKey"), s.key);
        EXPECT_EQ(StoredValue(L"Data", L"SortOrder"), s.order);
        EXPECT_EQ(StoredValue(L"Data", L"SortedView"), L"1");
        HDITEMW item{};
        item.mask = HDI_FORMAT;
        Header_GetItem(ListView_GetHeader(List()), s.column, &item);
        // Order "0" must show the up arrow on the header item and "1" the down arrow.
        EXPECT_NE(item.fmt & (std::wstring(s.order) == L"0" ? HDF_SORTUP : HDF_SORTDOWN), 0);
    }
    // Sorting the view does not mark the list as changed.
    EXPECT_FALSE(form->list.ListChanged);
}

TEST_F(ListEditing, AddPutsTheNewRowAfterTheChosenOneOrLastAndChoosesIt) {
    Load({Entry(L"b"), Entry(L"d"), Entry(L"f")});
    Select({0});
    Fields(L"a", L"", L"", 0, true);
    // With b chosen, the new row goes right after it, at index 1.
    PressAdd();
    EXPECT_EQ(Paths(), (std::vector<std::wstring>{L"b", L"a", L"d", L"f"}));
    EXPECT_EQ(ListView_GetNextItem(List(), -1, LVNI_SELECTED), 1) << "the new row";
    Select({});
    PressAdd();
    // Same fields, so a second "a" is added, now at the end.
    EXPECT_EQ(Paths(), (std::vector<std::wstring>{L"b", L"a", L"d", L"f", L"a"})) << "nothing chosen: last";
    // Sorted, it is shown at its place and saved after the chosen row.
    ClickHeader(0);  // descending
    Select({0});     // f
    Fields(L"e", L"", L"", 0, true);
    PressAdd();
    // The view is sorted descending on path, so e appears between f and d.
    EXPECT_EQ(Paths(), (std::vector<std::wstring>{L"f", L"e", L"d", L"b", L"a", L"a"}));
    std::vector<LaunchEntry> scratch;
    std::vector<std::wstring> launchOrder;
    for (const LaunchEntry& e : form->list.InFileOrder(scratch)) launchOrder.push_back(e.PracPath);
    // In file order, e sits right after f, the row that was chosen.
    EXPECT_EQ(launchOrder, (std::vector<std::wstring>{L"b", L"a", L"d", L"f", L"e", L"a"}));
}

TEST_F(ListEditing, AddAfterEditingAClickedRowKeepsTheFields) {
    Load({Entry(L"b"), Entry(L"d")});
    // The row as a click leaves it: focused and selected, and shown in the fields.
    ListView_SetItemState(List(), 1, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
    window::lvwPracSoft_ItemClick(*form, 1);
    ASSERT_EQ(Text(Control::txtPracPath), L"d");
    Fields(L"a", L"C:\\work", L"-x", 2, false);
    PressAdd();
    EXPECT_EQ(Paths(), (std::vector<std::wstring>{L"b", L"d", L"a"}));
    // The new row takes focus at index 2, after the clicked row, and the fields keep the edited
    // values rather than d's.
    EXPECT_EQ(ListView_GetNextItem(List(), -1, LVNI_FOCUSED), 2) << "the new row after the clicked one";
    EXPECT_EQ(Text(Control::txtPracPath), L"a");
    EXPECT_EQ(Text(Control::txtWorkingFolder), L"C:\\work");
    EXPECT_EQ(Text(Control::txtArgument), L"-x");
    EXPECT_TRUE(Checked(Control::optWindowState2));
    EXPECT_FALSE(Checked(Control::chkPractice));
}

TEST_F(ListEditing, HeaderClickKeepsTheSelectionAndEqualRowsInTheirOrder) {
    // Equal paths in file order r1, r2, r3; the sort on paths must keep it both ways.
    Load({Entry(L"b", L"r1"), Entry(L"a", L"x"), Entry(L"b", L"r2"), Entry(L"c", L"y"), Entry(L"b", L"r3")});
    auto folders = [&] {
        std::vector<std::wstring> out;
        for (int i = 0; i < ListView_GetItemCount(List()); ++i) out.push_back(Row(i)[0] + L"/" + Row(i)[1]);
        return out;
    };
    ASSERT_EQ(folders(), (std::vector<std::wstring>{L"b/r1", L"a/x", L"b/r2", L"c/y", L"b/r3"}));
    Select({0, 3});  // b/r1 and c/y
    ClickHeader(0);  // descending
    // The three equal "b" paths keep file order r1, r2, r3 even when descending, so the sort is
    // stable.
    EXPECT_EQ(folders(), (std::vector<std::wstring>{L"c/y", L"b/r1", L"b/r2", L"b/r3", L"a/x"}));
    std::vector<std::wstring> selected;
    for (int i = ListView_GetNextItem(List(), -1, LVNI_SELECTED); i >= 0; i = ListView_GetNextItem(List(), i, LVNI_SELECTED))
        selected.push_back(Row(i)[0] + L"/" + Row(i)[1]);
    // The selection follows the rows, not their indices: c/y and b/r1 stay selected after moving.
    EXPECT_EQ(selected, (std::vector<std::wstring>{L"c/y", L"b/r1"}));
    EXPECT_EQ(Text(Control::txtPracPath), L"") << "a sort shows no row in the fields";
    ClickHeader(0);  // ascending again
    EXPECT_EQ(folders(), (std::vector<std::wstring>{L"a/x", L"b/r1", L"b/r2", L"b/r3", L"c/y"}));
    EXPECT_EQ(ListView_GetSelectedCount(List()), 2u);
}
