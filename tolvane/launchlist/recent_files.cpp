#include "tolvane/launchlist/recent_files.h"

#include <shlwapi.h>

#include "platform/failure.h"
#include "platform/prompts.h"
#include "tolvane/launchlist/file_commands.h"
#include "tolvane/launchlist/recent_files_rules.h"
#include "tolvane/paths/path_fs.h"
#include "tolvane/resources/resource.h"
#include "tolvane/startup/settings_keys.h"

namespace tolvane::launchlist {
namespace {

using startup::Section;

// About what fits a menu beside the screen's other menus.
constexpr size_t kShownPathChars = 50;

UINT KeyId(size_t index) { return IDS_KEY_RECENT_FILE_1 + static_cast<UINT>(index); }

// Slots past the list are emptied, so the store holds exactly the list. The list is a
// convenience: a store that refuses the write costs the user nothing else.
void WriteRecentFiles(const std::vector<std::wstring>& files) {
    try {
        for (size_t i = 0; i < kMaxRecentFiles; ++i)
            startup::WriteSettingText(Section::Recent, KeyId(i), i < files.size() ? files[i] : std::wstring());
    } catch (const platform::Failure&) {
    }
}

void ChangeRecentFiles(const std::vector<std::wstring>& before, const std::vector<std::wstring>& after) {
    if (after != before) WriteRecentFiles(after);
}

// The path in about kShownPathChars characters, its start and file name kept.
std::wstring ShownPath(const std::wstring& path) {
    if (path.size() <= kShownPathChars) return path;
    std::wstring shown(path.size() + 1, L'\0');
    if (PathCompactPathExW(shown.data(), path.c_str(), static_cast<UINT>(kShownPathChars + 1), 0)) return shown.c_str();
    return path;
}

// Where the group goes: above the separator before Exit (or above Exit without one).
int GroupPosition(HMENU menu) {
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        if (GetMenuItemID(menu, i) != IDM_FILE_EXIT) continue;
        const bool separatorAbove = i > 0 && (GetMenuState(menu, i - 1, MF_BYPOSITION) & MF_SEPARATOR);
        return separatorAbove ? i - 1 : i;
    }
    return count;
}

void InsertItem(HMENU menu, int position, UINT id, const std::wstring* text) {
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_ID | MIIM_FTYPE | (text ? MIIM_STRING : 0);
    item.fType = text ? MFT_STRING : MFT_SEPARATOR;
    item.wID = id;
    item.dwTypeData = text ? const_cast<wchar_t*>(text->c_str()) : nullptr;
    InsertMenuItemW(menu, static_cast<UINT>(position), TRUE, &item);
}

}  // namespace

std::vector<std::wstring> ReadRecentFiles() {
    std::vector<std::wstring> stored;
    for (size_t i = 0; i < kMaxRecentFiles; ++i) stored.push_back(startup::ReadSettingText(Section::Recent, KeyId(i), L""));
    return WithoutRecentFile(stored, L"");
}

void RememberRecentFile(const std::wstring& fileName) {
    const std::vector<std::wstring> files = ReadRecentFiles();
    ChangeRecentFiles(files, WithRecentFile(files, paths::FullPath(fileName)));
}

void ForgetRecentFile(const std::wstring& fileName) {
    const std::vector<std::wstring> files = ReadRecentFiles();
    ChangeRecentFiles(files, WithoutRecentFile(files, paths::FullPath(fileName)));
}

void ShowRecentFiles(HMENU menu) {
    if (GetMenuState(menu, IDM_FILE_EXIT, MF_BYCOMMAND) == static_cast<UINT>(-1)) return;  // not the File menu
    DeleteMenu(menu, IDM_FILE_RECENT_SEPARATOR, MF_BYCOMMAND);
    for (UINT id = IDM_FILE_RECENT_1; id <= IDM_FILE_RECENT_4; ++id) DeleteMenu(menu, id, MF_BYCOMMAND);

    const std::vector<std::wstring> stored = ReadRecentFiles();
    std::vector<std::wstring> files;
    for (const std::wstring& file : stored)
        if (paths::PathExists(file, true, false)) files.push_back(file);
    ChangeRecentFiles(stored, files);
    if (files.empty()) return;

    int position = GroupPosition(menu);
    InsertItem(menu, position++, IDM_FILE_RECENT_SEPARATOR, nullptr);
    for (size_t i = 0; i < files.size(); ++i) {
        const std::wstring text = RecentFileMenuText(i, ShownPath(files[i]));
        InsertItem(menu, position++, IDM_FILE_RECENT_1 + static_cast<UINT>(i), &text);
    }
}

void mnuFileRecent_Click(window::FrmMain& form, size_t index) {
    const std::vector<std::wstring> files = ReadRecentFiles();
    if (index >= files.size()) return;
    const std::wstring fileName = files[index];
    // Gone since the menu was shown: the list stays, and no question comes before the news.
    if (!paths::PathExists(fileName, true, false)) {
        platform::ShowTextMessage(form.hwnd, IDS_CANNOT_OPEN, MB_OK | MB_ICONERROR);
        ForgetRecentFile(fileName);
        return;
    }
    if (!ConfirmSaveChanges(form)) return;
    OpenListFile(form, fileName);
    if (!paths::PathExists(fileName, true, false)) ForgetRecentFile(fileName);
}

}  // namespace tolvane::launchlist
