#include "tolvane/shell/logon_shortcut.h"

#include <shlobj.h>

#include <optional>

#include "platform/prompts.h"
#include "platform/text.h"
#include "platform/unique.h"
#include "tolvane/paths/path_fs.h"
#include "tolvane/paths/path_rules.h"
#include "tolvane/resources/resource.h"
#include "tolvane/shell/program_path.h"
#include "tolvane/shell/shortcut.h"
#include "tolvane/startup/command_line_rules.h"

namespace tolvane::shell {
namespace {

bool SamePath(const std::wstring& a, const std::wstring& b) {
    const std::wstring wholeA = paths::FullPath(a), wholeB = paths::FullPath(b);
    return CompareStringOrdinal(wholeA.c_str(), static_cast<int>(wholeA.size()), wholeB.c_str(),
                                static_cast<int>(wholeB.size()), TRUE) == CSTR_EQUAL;
}

// Whether the shortcut runs this list in batch mode with this program.
bool RunsList(const std::wstring& linkPath, const std::wstring& listPath) {
    const std::optional<ShortcutTarget> target = ReadShortcut(linkPath);
    if (!target || !SamePath(target->path, ProgramPath())) return false;
    const startup::CommandLine command = startup::ParseCommandLine(target->arguments);
    return command.batch && !command.name.empty() && SamePath(command.name, listPath);
}

std::wstring LogonShortcutName(const std::wstring& listPath) {
    const std::wstring file = paths::GetFileNamePart(listPath);
    const std::wstring name = StripExtension(file);
    return (name.empty() ? file : name) + platform::LoadText(IDS_PERIOD) + platform::LoadText(IDS_LNK);
}

}  // namespace

std::wstring StartupFolder() {
    wchar_t folder[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_STARTUP | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, folder)))
        return {};
    return paths::SetTrailingBackslash(folder, true);
}

std::wstring LogonShortcutOf(const std::wstring& listPath) {
    const std::wstring folder = StartupFolder();
    if (folder.empty() || listPath.empty()) return {};
    // The shortcut named after the list first: it is almost always the one.
    const std::wstring named = folder + LogonShortcutName(listPath);
    if (paths::PathExists(named, true, false) && RunsList(named, listPath)) return named;
    WIN32_FIND_DATAW data;
    platform::UniqueFind find(FindFirstFileW((folder + L"*.lnk").c_str(), &data));
    if (!find) return {};
    do {
        const std::wstring link = folder + data.cFileName;
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && RunsList(link, listPath)) return link;
    } while (FindNextFileW(find.get(), &data));
    return {};
}

bool MakeLogonShortcut(HWND owner, const std::wstring& listPath) {
    const std::wstring folder = StartupFolder();
    if (folder.empty()) {
        ShowCannotMakeShortcut(owner, platform::DescribeError(ERROR_PATH_NOT_FOUND));
        return false;
    }
    return WriteBatchShortcut(owner, folder + LogonShortcutName(listPath), paths::FullPath(listPath)) ==
           ShortcutWrite::Written;
}

void OfferToMoveLogonShortcut(HWND owner, const std::wstring& oldPath, const std::wstring& newPath) {
    if (oldPath.empty() || SamePath(oldPath, newPath)) return;
    const std::wstring old = LogonShortcutOf(oldPath);
    if (old.empty()) return;
    if (platform::ShowTextMessage(owner, IDS_MOVE_LOGON_SHORTCUT, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    const std::wstring moved = StartupFolder() + LogonShortcutName(newPath);
    if (SamePath(old, moved)) {
        // The same name: the shortcut is rewritten where it is, so that it is never missing.
        const HRESULT result = CreateShortcut(moved, BatchShortcutTarget(paths::FullPath(newPath)));
        if (FAILED(result)) ShowCannotMakeShortcut(owner, platform::DescribeError(static_cast<DWORD>(result)));
        return;
    }
    // The new one first: the old one goes only once the list runs at logon under its new name.
    if (MakeLogonShortcut(owner, newPath)) DeleteFileW(old.c_str());
}

}  // namespace tolvane::shell
