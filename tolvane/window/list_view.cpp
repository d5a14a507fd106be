/*
 * Gives the owner-data list view its texts, its order and its drawing. CellText turns an entry
 * into each column's text, and FillCellText copies that text into the view's buffer. RowCustomDraw
 * greys rows with a missing path, makes the marked row bold, and asks for a post-paint pass to
 * draw badges on rows with start options. ApplySortOrder gives form.list a comparison and a
 * whole-list sorter built on the user locale's linguistic, case-ignoring sort keys, or clears the
 * ordering when no sort is shown. RefreshListView passes the list's length to the view.
 */
#include "tolvane/window/list_view.h"

#include <algorithm>
#include <array>
#include <memory>

#include "platform/grow_buffer.h"
#include "platform/text.h"
#include "tolvane/resources/resource.h"
#include "tolvane/window/icon_handlers.h"
#include "tolvane/window/option_rules.h"
#include "tolvane/window/sort_key_rules.h"

namespace tolvane::window {
namespace {

// The system's linguistic sort key of a run of text, without its final NUL.
std::string SystemTextKey(std::wstring_view run) {
    const DWORD flags = LCMAP_SORTKEY | LINGUISTIC_IGNORECASE;
    const int length = static_cast<int>(run.size());
    // A sort key is counted in bytes, its final NUL among them.
    const auto key = [&](char* buffer, DWORD size) {
        // With LCMAP_SORTKEY the output is bytes, despite the LPWSTR type, so the buffer size is
        // given in bytes.
        return static_cast<DWORD>(LCMapStringEx(LOCALE_NAME_USER_DEFAULT, flags, run.data(), length,
                                                reinterpret_cast<LPWSTR>(buffer), static_cast<int>(size), nullptr,
                                                nullptr, 0));
    };
    // The first try allows 8 bytes per character plus 64; a failed mapping gives an empty key.
    std::string bytes =
        platform::GrowBuffer<std::string>(platform::TooSmall::Fails, run.size() * 8 + 64, key).value_or(std::string());
    if (!bytes.empty()) bytes.pop_back();
    return bytes;
}

std::string SortKeyOf(const std::wstring& text) {
    // Built once; the system mapping is handed to window::SortKeyOf as its TextSortKey.
    static const TextSortKey textKey = SystemTextKey;
    return window::SortKeyOf(text, textKey);
}

// The summary's words, read once.
const OptionTexts& ProgramOptionTexts() {
    using platform::LoadText;
    // Loaded on the first call and kept; the initialiser's order must follow the members of
    // OptionTexts.
    static const OptionTexts texts{LoadText(IDS_OPTIONS_DELAY),          LoadText(IDS_OPTIONS_WAIT_INPUT_IDLE),
                                   LoadText(IDS_OPTIONS_WAIT_EXIT),      LoadText(IDS_OPTIONS_WAIT_LIMIT),
                                   LoadText(IDS_OPTIONS_ADMINISTRATOR),  LoadText(IDS_OPTIONS_SKIP_IF_RUNNING),
                                   LoadText(IDS_OPTIONS_FRONT_IF_RUNNING), LoadText(IDS_OPTIONS_SEPARATOR),
                                   LoadText(IDS_OPTIONS_PLACE)};
    return texts;
}

}  // namespace

std::wstring OptionsTip(const launchlist::LaunchEntry& entry) {
    const std::wstring summary = OptionsSummary(entry.Options, ProgramOptionTexts());
    // An entry without options gets an empty tip, not the heading alone.
    return summary.empty() ? summary : platform::LoadText(IDS_OPTIONS_TIP) + summary;
}

// The row's texts, and the labels of its two codes (an unknown window state shows nothing).
std::wstring CellText(const launchlist::LaunchEntry& entry, int column) {
    // Columns 0 to 5 have text; any other column is empty.
    switch (column) {
        case 0: return entry.PracPath;
        case 1: return entry.WorkingFolder;
        case 2: return entry.Argument;
        case 3: {
            const std::optional<unsigned> label = launchlist::WindowStateLabelId(entry.WindowState);
            return label ? platform::LoadText(*label) : std::wstring();
        }
        case 4: return platform::LoadText(launchlist::RunStateLabelId(entry.PracState));
        case 5: return OptionsSummary(entry.Options, ProgramOptionTexts());
    }
    return {};
}

namespace {

// The texts a sort compares, without a copy per comparison: the row's own texts, or the
// labels of its codes looked up once per sort.
class SortTexts {
public:
    explicit SortTexts(int column) : column_(column) {
        // The labels of window-state codes 0 to 2 and of both run states are loaded once here, so
        // each comparison returns a reference instead of loading a resource.
        for (uint8_t code = 0; code < windowStates_.size(); ++code) windowStates_[code] = CellText({L"", L"", L"", code, 0}, 3);
        run_ = CellText({L"", L"", L"", 0, launchlist::kRun}, 4);
        stop_ = CellText({L"", L"", L"", 0, launchlist::kStop}, 4);
    }
    const std::wstring& Of(const launchlist::LaunchEntry& entry) const {
        switch (column_) {
            case 1: return entry.WorkingFolder;
            case 2: return entry.Argument;
            // A window-state code of 3 or more compares as none_, the empty string.
            case 3: return entry.WindowState < windowStates_.size() ? windowStates_[entry.WindowState] : none_;
            case 4: return entry.PracState == launchlist::kRun ? run_ : stop_;
        }
        // Column 0 and any unlisted column compare by path.
        return entry.PracPath;
    }

private:
    int column_;
    std::array<std::wstring, 3> windowStates_;
    std::wstring run_, stop_, none_;
};

}  // namespace

void ApplySortOrder(FrmMain& form) {
    if (!form.sort.shown) {
        form.list.SetOrdering({});
        return;
    }
    // A key outside 0 to 4 falls back to column 0, so column 5, the options summary, is never
    // sorted on here.
    const int column = form.sort.key >= 0 && form.sort.key <= 4 ? form.sort.key : 0;
    const bool descending = form.sort.order != 0;
    // The labels are shared by both lambdas, so they are loaded once for each call of
    // ApplySortOrder.
    auto texts = std::make_shared<const SortTexts>(column);
    auto less = [texts, descending](const launchlist::LaunchEntry& a, const launchlist::LaunchEntry& b) {
        // less computes both keys on every comparison; the sorter below computes each row's key
        // once.
        const std::string ka = SortKeyOf(texts->Of(a)), kb = SortKeyOf(texts->Of(b));
        return descending ? KeyLess(kb, ka) : KeyLess(ka, kb);
    };
    // A whole list: one key per row, then a stable sort of the keys.
    auto sorter = [texts, descending](const std::vector<launchlist::LaunchEntry>& rows) {
        std::vector<std::pair<std::string, size_t>> keys;
        keys.reserve(rows.size());
        for (size_t i = 0; i < rows.size(); ++i) keys.emplace_back(SortKeyOf(texts->Of(rows[i])), i);
        // Descending swaps the arguments rather than reversing the result, so with the stable
        // sort, rows with equal keys at positions 0 and 2 come out as 0 then 2 in either
        // direction.
        std::stable_sort(keys.begin(), keys.end(), [descending](const auto& a, const auto& b) {
            return descending ? KeyLess(b.first, a.first) : KeyLess(a.first, b.first);
        });
        std::vector<size_t> order;
        order.reserve(keys.size());
        for (const auto& [key, index] : keys) order.push_back(index);
        return order;
    };
    form.list.SetOrdering(less, sorter);
}

void RefreshListView(FrmMain& form) {
    HWND list = form.Control(Control::lvwPracSoft);
    // The view holds only a count. Invalidating the whole area also redraws rows whose contents
    // changed while the count stayed the same.
    ListView_SetItemCountEx(list, static_cast<int>(form.list.Count()), 0);
    InvalidateRect(list, nullptr, TRUE);
}

void FillCellText(const FrmMain& form, NMLVDISPINFOW& info) {
    LVITEMW& item = info.item;
    // The image is filled even when no text is asked for.
    if (item.mask & LVIF_IMAGE) FillCellImage(form, item);
    if (!(item.mask & LVIF_TEXT) || item.pszText == nullptr || item.cchTextMax <= 0) return;
    // A row outside the list gets empty text rather than a read past its end.
    if (item.iItem < 0 || static_cast<size_t>(item.iItem) >= form.list.Count()) {
        item.pszText[0] = L'\0';
        return;
    }
    const std::wstring text = CellText(form.list.At(static_cast<size_t>(item.iItem)), item.iSubItem);
    // Example: cchTextMax 5 and the text "notepad" copy "note" and then the NUL.
    const size_t length = std::min(text.size(), static_cast<size_t>(item.cchTextMax - 1));
    text.copy(item.pszText, length);
    item.pszText[length] = L'\0';
}

namespace {

// The list's font in bold, made when a row is first marked as being edited.
HFONT EditedRowFont(FrmMain& form) {
    // Made once and kept in form.editedRowFont. If the view has no font, DEFAULT_GUI_FONT is the
    // base.
    if (!form.editedRowFont) {
        LOGFONTW font{};
        const auto listFont = reinterpret_cast<HFONT>(SendMessageW(form.Control(Control::lvwPracSoft), WM_GETFONT, 0, 0));
        GetObjectW(listFont != nullptr ? listFont : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)), sizeof font, &font);
        font.lfWeight = FW_BOLD;
        form.editedRowFont.reset(CreateFontIndirectW(&font));
    }
    return form.editedRowFont.get();
}

}  // namespace

LRESULT RowCustomDraw(FrmMain& form, NMLVCUSTOMDRAW& draw) {
    // Returning CDRF_NOTIFYITEMDRAW at prepaint makes the view send CDDS_ITEMPREPAINT for each
    // row.
    if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
    const size_t row = draw.nmcd.dwItemSpec;
    // Post-paint arrives only for rows that returned CDRF_NOTIFYPOSTPAINT below, so the badge is
    // drawn after the row, over its icon.
    if (draw.nmcd.dwDrawStage == CDDS_ITEMPOSTPAINT) {
        DrawRowBadge(form, row, draw.nmcd.hdc);
        return CDRF_DODEFAULT;
    }
    if (draw.nmcd.dwDrawStage != CDDS_ITEMPREPAINT) return CDRF_DODEFAULT;
    const bool missing = EntryMissing(form, row);
    const bool edited = form.list.Marked() == row;
    // The bounds check keeps At from being called on a row the list does not have.
    const LRESULT badge = row < form.list.Count() && HasStartOptions(form.list.At(row).Options) ? CDRF_NOTIFYPOSTPAINT : 0;
    if (!missing && !edited) return CDRF_DODEFAULT | badge;
    if (missing) draw.clrText = GetSysColor(COLOR_GRAYTEXT);
    if (edited) SelectObject(draw.nmcd.hdc, EditedRowFont(form));  // the row "変更" writes into
    // CDRF_NEWFONT tells the view that the font or text color was changed for this row.
    return CDRF_NEWFONT | badge;
}

}  // namespace tolvane::window
