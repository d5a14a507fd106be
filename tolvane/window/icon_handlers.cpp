/*
 * Answers the list view's requests for a row's image, info tip, badge and missing state by asking
 * form.icons about the entry at that row, always passing the folder part of the list's current
 * file name with it. While form.icons is null every handler does nothing, and EntryMissing reports
 * false. Row indices that come from the list view are checked against the list's count before At
 * is called. ListIconsAnswered and ListIconsActivated hand the whole list to the icons object, to
 * take the answers that wait or to check the rows again.
 */
#include "tolvane/window/icon_handlers.h"

#include <algorithm>
#include <string>

#include "tolvane/paths/path_rules.h"
#include "tolvane/window/frm_main.h"
#include "tolvane/window/list_icons.h"
#include "tolvane/window/list_view.h"
#include "tolvane/window/option_rules.h"

namespace tolvane::window {

namespace {

std::wstring ListFolder(const FrmMain& form) { return paths::GetFolderPart(form.list.CurrentFileName); }

// What is missing replaces the list view's own tip (the whole text of a cut-off cell); the
// options follow either.
void FillInfoTip(const FrmMain& form, NMLVGETINFOTIPW& tip) {
    // With no buffer or no room in it, even the terminator could not be written, so the tip is
    // left as the list view made it.
    if (!form.icons || tip.pszText == nullptr || tip.cchTextMax <= 0) return;
    if (tip.iItem < 0 || static_cast<size_t>(tip.iItem) >= form.list.Count()) return;
    const launchlist::LaunchEntry& entry = form.list.At(static_cast<size_t>(tip.iItem));
    const EntryState state = form.icons->StateOf(entry, ListFolder(form), true);
    const std::wstring options = OptionsTip(entry);
    // Neither a missing mark nor options: the list view's own tip stays untouched.
    if (!state.missing && options.empty()) return;
    // A missing entry's tip replaces the list view's text. Otherwise that text is kept and the
    // options are added below it on a new line, or stand alone when the text is empty.
    std::wstring text = state.missing ? state.tip : std::wstring(tip.pszText);
    if (!options.empty()) text += (text.empty() ? L"" : L"\n") + options;
    // Text is cut to fit with its terminator. With cchTextMax 10 and 15 characters of text, 9 are
    // copied and the terminator goes at index 9. std::wstring::copy writes no terminator itself.
    const size_t length = std::min(text.size(), static_cast<size_t>(tip.cchTextMax - 1));
    text.copy(tip.pszText, length);
    tip.pszText[length] = L'\0';
}

}  // namespace

bool EntryMissing(const FrmMain& form, size_t row) {
    return form.icons && row < form.list.Count() &&
           form.icons->StateOf(form.list.At(row), ListFolder(form), false).missing;
}

void FillCellImage(const FrmMain& form, LVITEMW& item) {
    if (!form.icons || item.iSubItem != 0 || item.iItem < 0 || static_cast<size_t>(item.iItem) >= form.list.Count())
        return;
    item.iImage = form.icons->ImageOf(form.list.At(static_cast<size_t>(item.iItem)), ListFolder(form));
}

void DrawRowBadge(const FrmMain& form, size_t row, HDC dc) {
    if (!form.icons || row >= form.list.Count() || !HasStartOptions(form.list.At(row).Options)) return;
    RECT icon{};
    // LVM_GETITEMRECT reads which rectangle to return from left. Badges are drawn only when the
    // message succeeds and fills in the icon's rectangle.
    icon.left = LVIR_ICON;
    if (SendMessageW(form.Control(Control::lvwPracSoft), LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&icon)))
        form.icons->DrawBadges(dc, icon, BadgesOf(form.list.At(row).Options));
}

bool HandleIconNotify(FrmMain& form, NMHDR& header, LRESULT& result) {
    switch (header.code) {
        case LVN_GETINFOTIPW:
            FillInfoTip(form, reinterpret_cast<NMLVGETINFOTIPW&>(header));
            // Only the info tip is taken here. Any other code returns false, so the caller goes on
            // to its own handling.
            result = 0;
            return true;
    }
    return false;
}

void ListIconsAnswered(FrmMain& form) {
    if (form.icons) form.icons->TakeAnswers(form.list, ListFolder(form));
}

void ListIconsActivated(FrmMain& form) {
    if (form.icons) form.icons->Recheck(form.list, ListFolder(form));
}

}  // namespace tolvane::window
