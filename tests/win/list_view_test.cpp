/*
 * Checks that RefreshListView, with the sorted view turned on, shows each entry's five columns and
 * turns its window-state and run-state codes into labels. Cell starts from "sentinel", so a read
 * that fills nothing stays visible.
 */
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>

#include "tests/win/support.h"
#include "tolvane/startup/program.h"
#include "tolvane/window/frm_main.h"
#include "tolvane/window/list_view.h"

namespace launchlist = tolvane::launchlist;
namespace window = tolvane::window;
using launchlist::LaunchEntry;

namespace {
class ListView : public testsupport::FormTest {
protected:
    std::wstring Cell(int row, int column) {
        wchar_t text[300] = L"sentinel";
        ListView_GetItemText(form->Control(window::Control::lvwPracSoft), row, column, text, 300);
        return text;
    }
};
}  // namespace

TEST_F(ListView, ShowsTheRowsWithTheLabelsOfTheirCodes) {
    // The sort is switched on before the rows go in, so the second entry sorts first.
    form->sort.shown = true;
    window::ApplySortOrder(*form);
    form->list.AddRead({
        LaunchEntry{L"C:\\b.exe", L"C:\\", L"x", launchlist::kMaximised, launchlist::kRun},
        LaunchEntry{L"C:\\A.exe", L"", L"", 9, 4},
    });
    window::RefreshListView(*form);
    HWND list = form->Control(window::Control::lvwPracSoft);
    ASSERT_EQ(ListView_GetItemCount(list), 2);
    // Sorted on the path, ascending and without regard to case.
    const wchar_t* expected[2][5] = {{L"C:\\A.exe", L"", L"", L"", L"停止"},
                                     {L"C:\\b.exe", L"C:\\", L"x", L"最大化", L"実行"}};
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 5; ++column) {
            EXPECT_EQ(Cell(row, column), expected[row][column]) << row << "," << column;
        }
    }
}
