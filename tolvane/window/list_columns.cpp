/*
 * Builds lvwPracSoft's six columns from the kColumns table and moves their widths between the list
 * view and the Position section of the settings. Widths are kept in design units: creation and
 * restore scale them to device pixels with the DpiScale, saving scales them back, and a DPI change
 * goes from device to design at the old scale and back to device at the new one. Every function
 * walks the table in order, so a column's index is its place in kColumns.
 */
#include "tolvane/window/list_columns.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>

#include "platform/text.h"
#include "tolvane/resources/resource.h"
#include "tolvane/startup/settings_keys.h"

namespace tolvane::window {
namespace {
using startup::Section;

struct Column {
    UINT caption;
    UINT widthKey;
    double defaultWidth;
};
// In list order: path, working folder, arguments, window state, run state, start options.
// The first start's widths leave the options in sight in the window's first size, beside a
// vertical scroll bar too.
constexpr Column kColumns[] = {
    {IDS_COL_FILE_PATH, IDS_KEY_PRAC_PATH_WIDTH, 90},
    {IDS_COL_WORKING_FOLDER, IDS_KEY_WORKING_FOLDER_WIDTH, 70},
    {IDS_COL_ARGUMENT, IDS_KEY_ARGUMENT_WIDTH, 20},
    {IDS_COL_WINDOW_STATE, IDS_KEY_WINDOW_STATE_WIDTH, 50},
    {IDS_COL_PRAC_STATE, IDS_KEY_PRAC_STATE_WIDTH, 40},
    {IDS_COL_OPTIONS, IDS_KEY_OPTIONS_WIDTH, 60},
};
// Adding or removing a column without moving kOptionsColumn stops the build here.
static_assert(std::size(kColumns) == kOptionsColumn + 1);
}  // namespace

void CreateListColumns(HWND listView, DpiScale scale) {
    int index = 0;
    for (const Column& column : kColumns) {
        std::wstring caption = platform::LoadText(column.caption);
        LVCOLUMNW lvc{};
        lvc.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM | LVCF_FMT;
        lvc.fmt = LVCFMT_LEFT;
        // The default widths are whole numbers, so the cast loses nothing before scaling.
        lvc.cx = scale.ToDevice(static_cast<int>(column.defaultWidth));
        lvc.pszText = caption.data();
        lvc.iSubItem = index;
        ListView_InsertColumn(listView, index, &lvc);
        ++index;
    }
}

void RestoreColumnWidths(HWND listView, DpiScale scale) {
    int index = 0;
    for (const Column& column : kColumns) {
        double width = startup::ReadSettingNumber(Section::Position, column.widthKey,
                                                  settings::NumberType::Single, column.defaultWidth);
        // The stored number is clamped to 0–32767 before scaling and again after it, so a stored
        // 100000 is treated as 32767. The result always fits the int that the column width takes.
        width = std::clamp(scale.NumberToDevice(std::clamp(width, 0.0, 32767.0)), 0.0, 32767.0);
        // lround rounds to the nearest pixel, where a plain cast would cut the fraction off.
        ListView_SetColumnWidth(listView, index, static_cast<int>(std::lround(width)));
        ++index;
    }
}

void SaveColumnWidths(HWND listView, DpiScale scale) {
    int index = 0;
    for (const Column& column : kColumns) {
        startup::WriteSettingNumber(Section::Position, column.widthKey,
                                    scale.ToDesign(ListView_GetColumnWidth(listView, index)));
        ++index;
    }
}

void RescaleColumnWidths(HWND listView, DpiScale from, DpiScale to) {
    for (int index = 0; index < static_cast<int>(std::size(kColumns)); ++index) {
        // Converting through design units keeps each column's design width when the DPI changes.
        ListView_SetColumnWidth(listView, index, to.ToDevice(from.ToDesign(ListView_GetColumnWidth(listView, index))));
    }
}

}  // namespace tolvane::window
