#pragma once
// The handlers that reach the list's icons (FrmMain::icons): LVN_GETDISPINFOW's image,
// LVN_GETINFOTIPW of lvwPracSoft, the row's badge and grey, the thread's message and the
// window's activation.
#include <windows.h>
#include <commctrl.h>

#include <cstddef>

namespace tolvane::window {

struct FrmMain;

void FillCellImage(const FrmMain& form, LVITEMW& item);
// After the row is drawn: the badges over its icon when it has start options (BadgesOf).
void DrawRowBadge(const FrmMain& form, size_t row, HDC dc);
bool HandleIconNotify(FrmMain& form, NMHDR& header, LRESULT& result);
// Whether the row's file or working folder is known to be missing.
bool EntryMissing(const FrmMain& form, size_t row);
void ListIconsAnswered(FrmMain& form);
void ListIconsActivated(FrmMain& form);

}  // namespace tolvane::window
