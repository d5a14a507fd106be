#include "tolvane/window/editor_start.h"

#include <utility>

#include "tolvane/launchlist/data_file.h"
#include "tolvane/paths/path_fs.h"
#include "tolvane/resources/resource.h"
#include "tolvane/startup/settings_keys.h"
#include "tolvane/window/caption.h"
#include "tolvane/window/list_columns.h"
#include "tolvane/window/list_editing.h"
#include "tolvane/window/list_view.h"
#include "tolvane/window/main_layout.h"
#include "tolvane/window/recent_files.h"
#include "tolvane/window/shell_commands.h"

namespace tolvane::window {

using startup::ReadSettingNumber;
using startup::Section;
using startup::WriteSettingNumber;

namespace {

// The list starts in the file's order unless the user last chose a sorted view. SortKey and
// SortOrder are shared with other readers that take only 0 to 4 and 0 or 1: a value outside
// them (an earlier version stored -1 for the file's order) is put right in the store.
ListSort ReadSortSettings() {
    const double key = ReadSettingNumber(Section::Data, IDS_KEY_SORT_KEY, settings::NumberType::Int16, 0);
    const double order = ReadSettingNumber(Section::Data, IDS_KEY_SORT_ORDER, settings::NumberType::Int32, 0);
    const bool keyKnown = key >= 0 && key <= 4;
    const bool orderKnown = order == 0 || order == 1;
    ListSort sort;
    sort.key = keyKnown ? static_cast<int16_t>(key) : 0;
    sort.order = orderKnown ? static_cast<int32_t>(order) : 0;
    sort.shown = keyKnown && ReadSettingNumber(Section::Data, IDS_KEY_SORTED_VIEW, settings::NumberType::Int16, 0) == 1;
    if (!keyKnown) WriteSettingNumber(Section::Data, IDS_KEY_SORT_KEY, sort.key);
    if (!orderKnown) WriteSettingNumber(Section::Data, IDS_KEY_SORT_ORDER, sort.order);
    return sort;
}

// The first show as the starter asks (a shortcut's 最大化 or 最小化), as Windows takes a process's
// first ShowWindow; Wine would take it only for a window made visible. Never hidden: an editor
// nobody can see could not be ended.
int FirstShowCommand() {
    static bool first = true;
    STARTUPINFOW info{};
    info.cb = sizeof info;
    GetStartupInfoW(&info);
    const bool asked = std::exchange(first, false) && (info.dwFlags & STARTF_USESHOWWINDOW) && info.wShowWindow != SW_HIDE;
    return asked ? info.wShowWindow : SW_SHOWNORMAL;
}

}  // namespace

void HandleCommandLine(const startup::CommandLine& command, FrmMain& form) {
    if (command.name.empty() || !paths::PathExists(command.name, paths::PathWanted::File)) return;
    if (!launchlist::ReadDataFile(command.name, form.list, form.hwnd)) return;
    form.list.CurrentFileName = command.name;
    RememberRecentFile(command.name);
}

void RestoreMainWindow(FrmMain& form) {
    RestoreWindowSize(form);
    LayoutMainWindow(form);
    RECT laidOut{};
    GetClientRect(form.hwnd, &laidOut);
    form.sort = ReadSortSettings();
    ApplySortOrder(form);
    ShowSortArrow(form);
    RestoreColumnWidths(form.Control(Control::lvwPracSoft), form.Scale());
    RefreshListView(form);
    SetAssociationCheck(form);
    RestoreWindowPosition(form);
    RefreshCaption(form);  // a file named on the command line is open by now
    ShowWindow(form.hwnd, FirstShowCommand());
    form.startingUp = false;
    // The first show may take another size than the one laid out (a shortcut that starts the
    // program maximised), and resizes were not laid out until now.
    RECT shown{};
    GetClientRect(form.hwnd, &shown);
    if (shown.right != laidOut.right || shown.bottom != laidOut.bottom) LayoutMainWindow(form);
    UpdateWindow(form.hwnd);
}

}  // namespace tolvane::window
