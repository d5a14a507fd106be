#include "tolvane/window/list_view.h"

#include <algorithm>
#include <array>
#include <memory>

#include "platform/text.h"

namespace tolvane {
namespace {

// Case-insensitive, digits compared as numbers; where the system lacks the digit rule, without it.
int CompareTexts(const std::wstring& a, const std::wstring& b) {
    static DWORD flags = LINGUISTIC_IGNORECASE | SORT_DIGITSASNUMBERS;
    int result = CompareStringEx(LOCALE_NAME_USER_DEFAULT, flags, a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                 static_cast<int>(b.size()), nullptr, nullptr, 0);
    if (result == 0 && (flags & SORT_DIGITSASNUMBERS)) {
        flags &= ~static_cast<DWORD>(SORT_DIGITSASNUMBERS);
        result = CompareStringEx(LOCALE_NAME_USER_DEFAULT, flags, a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                 static_cast<int>(b.size()), nullptr, nullptr, 0);
    }
    return result == 0 ? a.compare(b) : result - CSTR_EQUAL;
}

}  // namespace

// The row's texts, and the labels of its two codes (an unknown window state shows nothing).
std::wstring CellText(const launchlist::LaunchEntry& entry, int column) {
    switch (column) {
        case 0: return entry.PracPath;
        case 1: return entry.WorkingFolder;
        case 2: return entry.Argument;
        case 3: {
            const std::optional<unsigned> label = launchlist::WindowStateLabelId(entry.WindowState);
            return label ? platform::LoadText(*label) : std::wstring();
        }
        case 4: return platform::LoadText(launchlist::RunStateLabelId(entry.PracState));
    }
    return {};
}

namespace {

// The texts a sort compares, without a copy per comparison: the row's own texts, or the
// labels of its codes looked up once per sort.
class SortTexts {
public:
    explicit SortTexts(int column) : column_(column) {
        for (uint8_t code = 0; code < windowStates_.size(); ++code) windowStates_[code] = CellText({L"", L"", L"", code, 0}, 3);
        run_ = CellText({L"", L"", L"", 0, launchlist::kRun}, 4);
        stop_ = CellText({L"", L"", L"", 0, launchlist::kStop}, 4);
    }
    const std::wstring& Of(const launchlist::LaunchEntry& entry) const {
        switch (column_) {
            case 1: return entry.WorkingFolder;
            case 2: return entry.Argument;
            case 3: return entry.WindowState < windowStates_.size() ? windowStates_[entry.WindowState] : none_;
            case 4: return entry.PracState == launchlist::kRun ? run_ : stop_;
        }
        return entry.PracPath;
    }

private:
    int column_;
    std::array<std::wstring, 3> windowStates_;
    std::wstring run_, stop_, none_;
};

}  // namespace

void ApplySortOrder(FrmMain& form) {
    const int column = form.sortKey >= 0 && form.sortKey <= 4 ? form.sortKey : 0;
    const bool descending = form.sortOrder != 0;
    auto texts = std::make_shared<const SortTexts>(column);
    form.list.SetOrdering([texts, descending](const launchlist::LaunchEntry& a, const launchlist::LaunchEntry& b) {
        const int order = CompareTexts(texts->Of(a), texts->Of(b));
        return descending ? order > 0 : order < 0;
    });
}

void RefreshListView(FrmMain& form) {
    HWND list = form.Control(layout::Control::lvwPracSoft);
    ListView_SetItemCountEx(list, static_cast<int>(form.list.Count()), 0);
    InvalidateRect(list, nullptr, TRUE);
}

void FillCellText(const FrmMain& form, NMLVDISPINFOW& info) {
    LVITEMW& item = info.item;
    if (!(item.mask & LVIF_TEXT) || item.pszText == nullptr || item.cchTextMax <= 0) return;
    if (item.iItem < 0 || static_cast<size_t>(item.iItem) >= form.list.Count()) {
        item.pszText[0] = L'\0';
        return;
    }
    const std::wstring text = CellText(form.list.At(static_cast<size_t>(item.iItem)), item.iSubItem);
    const size_t length = std::min(text.size(), static_cast<size_t>(item.cchTextMax - 1));
    text.copy(item.pszText, length);
    item.pszText[length] = L'\0';
}

}  // namespace tolvane
