#include "tolvane/window/recent_files.h"

#include <shlwapi.h>

#include "platform/failure.h"
#include "platform/prompts.h"
#include "tolvane/window/file_commands.h"
#include "tolvane/launchlist/recent_files_rules.h"
#include "tolvane/paths/path_fs.h"
#include "tolvane/paths/path_rules.h"
#include "tolvane/resources/resource.h"
#include "tolvane/startup/settings_keys.h"

namespace tolvane::window {

using launchlist::IsRecentFileGone;
using launchlist::PlaceOfRecentFile;
using launchlist::RecentFileLookUp;
using launchlist::RecentFileMenuText;
using launchlist::RecentFilePlace;
using launchlist::WithRecentFile;
using launchlist::WithoutRecentFile;
using launchlist::kMaxRecentFiles;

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

// Asks the file system about a recent file. Without `askNetwork`, a file on a share or a
// mapped drive is not asked about: a share that does not answer would hold the caller for as
// long as the network takes to give up.
RecentFileLookUp LookUpRecentFile(const std::wstring& path, bool askNetwork) {
    const RecentFilePlace place = PlaceOfRecentFile(path);
    if (place.kind == RecentFilePlace::Kind::Share && !askNetwork) return RecentFileLookUp::NotAsked;
    if (place.kind == RecentFilePlace::Kind::Drive) {
        const wchar_t root[] = {place.drive, L':', L'\\', L'\0'};
        const UINT type = GetDriveTypeW(root);
        if (type == DRIVE_NO_ROOT_DIR) return RecentFileLookUp::NotReached;
        if (type == DRIVE_REMOTE && !askNetwork) return RecentFileLookUp::NotAsked;
    }
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES)
        return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? RecentFileLookUp::Folder : RecentFileLookUp::File;
    // Not found in a folder that is there is gone; any other failure (no path, no network, no
    // disk in the drive) may pass.
    if (GetLastError() != ERROR_FILE_NOT_FOUND) return RecentFileLookUp::NotReached;
    const std::wstring folder = paths::GetFolderPart(path);
    const DWORD folderAttributes = folder.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(folder.c_str());
    const bool folderThere = folderAttributes != INVALID_FILE_ATTRIBUTES && (folderAttributes & FILE_ATTRIBUTE_DIRECTORY);
    return folderThere ? RecentFileLookUp::NoFileInItsFolder : RecentFileLookUp::NotReached;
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
        if (!IsRecentFileGone(LookUpRecentFile(file, false))) files.push_back(file);
    ChangeRecentFiles(stored, files);
    if (files.empty()) return;

    int position = GroupPosition(menu);
    InsertItem(menu, position++, IDM_FILE_RECENT_SEPARATOR, nullptr);
    for (size_t i = 0; i < files.size(); ++i) {
        const std::wstring text = RecentFileMenuText(i, ShownPath(files[i]));
        InsertItem(menu, position++, IDM_FILE_RECENT_1 + static_cast<UINT>(i), &text);
    }
}

void mnuFileRecent_Click(FrmMain& form, size_t index) {
    const std::vector<std::wstring> files = ReadRecentFiles();
    if (index >= files.size()) return;
    const std::wstring fileName = files[index];
    // Gone or out of reach: the list stays, and no question comes before the news. Only a file
    // known to be gone is forgotten; one out of reach may be back later.
    const RecentFileLookUp lookUp = LookUpRecentFile(fileName, true);
    if (lookUp != RecentFileLookUp::File) {
        platform::ShowTextMessage(form.hwnd, IDS_CANNOT_OPEN, MB_OK | MB_ICONERROR);
        if (IsRecentFileGone(lookUp)) ForgetRecentFile(fileName);
        return;
    }
    if (!ConfirmSaveChanges(form)) return;
    OpenListFile(form, fileName);
    if (IsRecentFileGone(LookUpRecentFile(fileName, true))) ForgetRecentFile(fileName);
}

}  // namespace tolvane::window
