#include "tolvane/shell/logon_shortcut.h"

#include <shlobj.h>

#include <map>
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

using paths::SamePath;

// What a shortcut of the Startup folder runs, as read when it had this time and size: the list
// it runs in batch mode with this program, or nothing.
struct ReadLink {
    FILETIME written;
    ULONGLONG size;
    std::wstring list;
};

// Paths in the order of their upper-case forms: one shortcut, however its name is written.
struct PathLess {
    bool operator()(const std::wstring& a, const std::wstring& b) const { return paths::TextLess(a, b); }
};
using LinkMap = std::map<std::wstring, ReadLink, PathLess>;

// The shortcuts of the Startup folder read so far, by path. The menu asks on every opening;
// only a shortcut that is new or changed is read again through the shell.
struct LinkCache {
    LinkMap links;
    size_t reads = 0;
};

LinkCache& Cache() {
    static LinkCache cache;
    return cache;
}

// What the shortcut runs (its `list` empty: no list in batch mode with this program), from the
// cache while the file's time and size are those it was read with.
const ReadLink& ReadOfLink(const std::wstring& linkPath, const FILETIME& written, ULONGLONG size) {
    LinkCache& cache = Cache();
    const auto known = cache.links.find(linkPath);
    if (known != cache.links.end() && CompareFileTime(&known->second.written, &written) == 0 && known->second.size == size)
        return known->second;
    ++cache.reads;
    ReadLink read{written, size, {}};
    const std::optional<ShortcutTarget> target = ReadShortcut(linkPath);
    if (target && SamePath(target->path, ProgramPath())) {
        const startup::CommandLine command = startup::ParseCommandLine(target->arguments);
        if (command.batch) read.list = command.name;
    }
    return cache.links.insert_or_assign(linkPath, std::move(read)).first->second;
}

bool RunsList(const std::wstring& linkList, const std::wstring& listPath) {
    return !linkList.empty() && SamePath(linkList, listPath);
}

ULONGLONG SizeOf(DWORD high, DWORD low) { return (static_cast<ULONGLONG>(high) << 32) | low; }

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
    WIN32_FILE_ATTRIBUTE_DATA namedData{};
    if (GetFileAttributesExW(named.c_str(), GetFileExInfoStandard, &namedData) &&
        !(namedData.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
        RunsList(ReadOfLink(named, namedData.ftLastWriteTime, SizeOf(namedData.nFileSizeHigh, namedData.nFileSizeLow)).list,
                 listPath))
        return named;
    // Then the others, by a listing that tells each one's time and size without opening it.
    WIN32_FIND_DATAW data;
    platform::UniqueFind find(FindFirstFileW((folder + L"*.lnk").c_str(), &data));
    LinkMap seen;
    std::wstring found;
    if (find) {
        do {
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
            const std::wstring link = folder + data.cFileName;
            const ReadLink& read = ReadOfLink(link, data.ftLastWriteTime, SizeOf(data.nFileSizeHigh, data.nFileSizeLow));
            if (found.empty() && RunsList(read.list, listPath)) found = link;
            seen.emplace(link, read);
        } while (FindNextFileW(find.get(), &data));
    }
    // Shortcuts gone from the folder (or of another folder) leave the cache.
    Cache().links = std::move(seen);
    return found;
}

size_t StartupShortcutsRead() { return Cache().reads; }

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
