/*
 * Wraps the Win32 file-system calls that the path fields and lists use. A DirectorySearch reads a
 * listing one name at a time and skips hidden, system and folder entries unless its mask admits
 * them. KindOfPath and PathExists classify a path, and GetActualPathName trims a typed path to its
 * longest existing part and rebuilds that part from listed names. Search errors go through one
 * table to the failure numbers that callers catch, so a path a user typed ends quietly and other
 * errors pass on. Further helpers make paths full, expand variables, redirect the system folder
 * for a 32-bit process on 64-bit Windows, compare text ordinally without case and find a bare
 * program name.
 */
#include "tolvane/paths/path_fs.h"

#include <cwctype>
#include <iterator>
#include <optional>

#include "platform/failure.h"
#include "platform/grow_buffer.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "tolvane/paths/path_rules.h"

namespace tolvane::paths {

namespace {

// The attributes a DirectorySearch skips unless its mask allows them; StoredForm passes all three,
// so any entry is returned.
constexpr DWORD kSpecialAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY;
// UnquotePath requires a folder only when its kind equals this value; any other kind requires a
// file.
constexpr int32_t kFolderKind = 16;

struct ErrorFailure {
    DWORD error;
    int number;
};

// What a user can type into a path field fails with 52 or 53; the rest is unexpected (5).
// 53: the place is not there, not reachable or not allowed; 52: the name itself is wrong.
constexpr ErrorFailure kSearchFailures[] = {
    {ERROR_PATH_NOT_FOUND, platform::kFileNotFound},
    {ERROR_ACCESS_DENIED, platform::kFileNotFound},
    {ERROR_INVALID_DRIVE, platform::kFileNotFound},
    {ERROR_NOT_READY, platform::kFileNotFound},
    {ERROR_SHARING_VIOLATION, platform::kFileNotFound},
    {ERROR_LOCK_VIOLATION, platform::kFileNotFound},
    {ERROR_REM_NOT_LIST, platform::kFileNotFound},
    {ERROR_BAD_NETPATH, platform::kFileNotFound},
    {ERROR_NETWORK_BUSY, platform::kFileNotFound},
    {ERROR_DEV_NOT_EXIST, platform::kFileNotFound},
    {ERROR_UNEXP_NET_ERR, platform::kFileNotFound},
    {ERROR_NETNAME_DELETED, platform::kFileNotFound},
    {ERROR_NETWORK_ACCESS_DENIED, platform::kFileNotFound},
    {ERROR_BAD_NET_NAME, platform::kFileNotFound},
    {ERROR_INVALID_PASSWORD, platform::kFileNotFound},
    {ERROR_SEM_TIMEOUT, platform::kFileNotFound},
    {ERROR_UNRECOGNIZED_VOLUME, platform::kFileNotFound},
    {ERROR_NO_MEDIA_IN_DRIVE, platform::kFileNotFound},
    {ERROR_BAD_DEVICE, platform::kFileNotFound},
    {ERROR_CONNECTION_UNAVAIL, platform::kFileNotFound},
    {ERROR_NO_NET_OR_BAD_PATH, platform::kFileNotFound},
    {ERROR_NO_NETWORK, platform::kFileNotFound},
    {ERROR_CONNECTION_REFUSED, platform::kFileNotFound},
    {ERROR_NETWORK_UNREACHABLE, platform::kFileNotFound},
    {ERROR_HOST_UNREACHABLE, platform::kFileNotFound},
    {ERROR_LOGON_FAILURE, platform::kFileNotFound},
    {ERROR_ACCOUNT_RESTRICTION, platform::kFileNotFound},
    {ERROR_CANT_ACCESS_FILE, platform::kFileNotFound},
    {ERROR_CANT_RESOLVE_FILENAME, platform::kFileNotFound},
    {ERROR_NOT_CONNECTED, platform::kFileNotFound},
    {ERROR_INVALID_FUNCTION, platform::kBadFileName},
    {ERROR_NOT_SUPPORTED, platform::kBadFileName},
    {ERROR_BAD_NET_RESP, platform::kBadFileName},
    {ERROR_INVALID_PARAMETER, platform::kBadFileName},
    {ERROR_BUFFER_OVERFLOW, platform::kBadFileName},
    {ERROR_INVALID_NAME, platform::kBadFileName},
    {ERROR_BAD_PATHNAME, platform::kBadFileName},
    {ERROR_FILENAME_EXCED_RANGE, platform::kBadFileName},
    {ERROR_META_EXPANSION_TOO_LONG, platform::kBadFileName},
    {ERROR_DIRECTORY, platform::kBadFileName},
};

// "\\server\share" or "\\server": the walk cannot list these, so they stand as typed.
bool IsNetworkRoot(const std::wstring& path) {
    // True for "\\s" and "\\s\sh", where no backslash follows the share name; "\\s\sh\d" has one
    // at index 6 and is false.
    if (path.size() < 2 || path[0] != L'\\' || path[1] != L'\\') return false;
    const std::size_t share = path.find(L'\\', 2);
    return share == std::wstring::npos || path.find(L'\\', share + 1) == std::wstring::npos;
}

bool IsDriveText(const std::wstring& path) {
    wchar_t roots[260] = {};
    // The call returns the size needed when the buffer is too small, so a result over 260 means
    // the roots did not fit. The path is then looked for within the null-separated list of roots.
    const DWORD length = GetLogicalDriveStringsW(static_cast<DWORD>(std::size(roots)), roots);
    if (length == 0 || length > std::size(roots)) return false;
    return FindFirst(std::wstring(roots, length), path, false) != std::wstring::npos;
}

// The stored form of an existing path without a trailing backslash, built from the last
// component back; the result ends with a backslash.
std::wstring StoredForm(std::wstring rest) {
    std::wstring result;
    // For "c:\program files\app" each pass lists the last component by its full path and prepends
    // the name the listing reports. The loop stops at the two-unit "c:", which is upper-cased,
    // giving "C:\Program Files\App\" in stored case.
    while (rest.size() > 2) {
        if (IsNetworkRoot(rest)) return rest + L"\\" + result;
        const std::size_t last = rest.find_last_of(L'\\');
        if (last == std::wstring::npos) return rest + L"\\" + result;  // a relative name
        // A doubled backslash leaves an empty component: it adds nothing.
        if (last + 1 < rest.size()) {
            // Listing a path with no wildcard yields at most the one entry of that name, spelled
            // as stored.
            std::wstring name = DirectorySearch(rest, kSpecialAttributes).Next();
            // When the entry is not listed, the typed component is kept as it is.
            if (name.empty()) name = rest.substr(last + 1);
            result = name + L"\\" + result;
        }
        rest.erase(last);
    }
    // What is left here is at most two units, such as a drive like "c:", upper-cased to "C:".
    for (wchar_t& c : rest) c = static_cast<wchar_t>(std::towupper(static_cast<std::wint_t>(c)));
    return rest + L"\\" + result;
}

}  // namespace

std::wstring FullPath(const std::wstring& path) {
    // Asked for the size first, so that a path kept in a list takes no more room than it needs.
    const std::optional<std::wstring> whole =
        platform::GrowBuffer(platform::TooSmall::NeedsSize, 0, [&](wchar_t* buffer, DWORD size) {
            return GetFullPathNameW(path.c_str(), size, buffer, nullptr);
        });
    // A failed call or an empty result leaves the path as given.
    return whole && !whole->empty() ? *whole : path;
}

namespace {

// The system folder and its native alias where this program is a 32-bit one on 64-bit Windows;
// both empty anywhere else.
struct RedirectedSystemFolder {
    std::wstring folder, alias;
};

const RedirectedSystemFolder& SystemFolderRedirection() {
    // Worked out once, on the first call; a local static is initialised only once, even across
    // threads.
    static const RedirectedSystemFolder redirection = [] {
        RedirectedSystemFolder found;
#if !defined(_WIN64)
        BOOL wow64 = FALSE;
        // In a 64-bit build, or in a 32-bit process on 32-bit Windows, both fields stay empty and
        // ThroughAlias returns nothing.
        if (!IsWow64Process(GetCurrentProcess(), &wow64) || !wow64) return found;
        wchar_t system[MAX_PATH], windows[MAX_PATH];
        const UINT systemLength = GetSystemDirectoryW(system, MAX_PATH);
        const UINT windowsLength = GetSystemWindowsDirectoryW(windows, MAX_PATH);
        // A zero length means the call failed and MAX_PATH or more means the name did not fit;
        // either way the redirection stays off.
        if (systemLength == 0 || systemLength >= MAX_PATH || windowsLength == 0 || windowsLength >= MAX_PATH)
            return found;
        found.folder = system;
        found.alias = SetTrailingBackslash(windows, true) + L"Sysnative";
#endif
        return found;
    }();
    return redirection;
}

std::optional<std::wstring> ThroughAlias(const std::wstring& path) {
    const RedirectedSystemFolder& redirection = SystemFolderRedirection();
    if (redirection.folder.empty()) return std::nullopt;
    return ThroughSystemFolderAlias(path, redirection.folder, redirection.alias);
}

}  // namespace

std::wstring NativeSystemFile(const std::wstring& path) {
    const std::optional<std::wstring> native = ThroughAlias(path);
    // The aliased path is used only when something exists there; otherwise the path stands as
    // given.
    return native && KindOfPath(*native) != PathKind::None ? *native : path;
}

std::wstring NativeSystemFolder(const std::wstring& folder) {
    const std::optional<std::wstring> native = ThroughAlias(folder);
    // A folder that exists as given is kept. Only a missing one is tried through the alias, which
    // is used only if it exists.
    if (!native || KindOfPath(folder) != PathKind::None) return folder;
    return KindOfPath(*native) != PathKind::None ? *native : folder;
}

std::wstring ExpandVariables(const std::wstring& text) {
    // Text without "%" is returned untouched without any system call; a failed expansion also
    // returns the text unchanged.
    if (text.find(L'%') == std::wstring::npos) return text;
    return platform::GrowBuffer(platform::TooSmall::CountsNull, text.size() + 1, [&](wchar_t* buffer, DWORD size) {
               return ExpandEnvironmentStringsW(text.c_str(), buffer, size);
           }).value_or(text);
}

int SearchFailureNumber(DWORD error) {
    for (const ErrorFailure& entry : kSearchFailures)
        if (entry.error == error) return entry.number;
    // Any error not in the table maps to kInvalidArgument, which the catches in the path fields do
    // not absorb.
    return platform::kInvalidArgument;
}

DirectorySearch::DirectorySearch(const std::wstring& pattern, DWORD mask) : mask_(mask) {
    // The basic level skips the short names; the large fetch reads big folders in fewer calls.
    HANDLE found = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry_, FindExSearchNameMatch, nullptr,
                                    FIND_FIRST_EX_LARGE_FETCH);
    // On ERROR_INVALID_PARAMETER the extended call is retried once as a plain FindFirstFileW, and
    // the retry's error replaces the first one.
    DWORD error = found == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
    if (error == ERROR_INVALID_PARAMETER) {
        // A system older than Windows 7 knows neither; the plain call tells the real error.
        found = FindFirstFileW(pattern.c_str(), &entry_);
        error = found == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
    }
    find_.reset(found);
    if (find_) {
        entryUnread_ = true;
        return;
    }
    // A pattern that matches nothing is no failure: the search just yields no names.
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_NO_MORE_FILES) return;
    throw platform::Failure(SearchFailureNumber(error), platform::DescribeError(error, {pattern}));
}

std::wstring DirectorySearch::Next() {
    for (;;) {
        // The constructor already read the first entry, so the first call returns it without
        // FindNextFileW; entryUnread_ marks that.
        if (!entryUnread_) {
            // Once the handle is closed, every further call returns "".
            if (!find_) return {};
            if (!FindNextFileW(find_.get(), &entry_)) {
                find_.reset();  // the end, or a read error: either way the listing stops here
                return {};
            }
        }
        entryUnread_ = false;
        // An entry is skipped only for an attribute in kSpecialAttributes that mask_ does not
        // admit: with mask FILE_ATTRIBUTE_DIRECTORY, plain folders pass but hidden or system
        // entries are still skipped.
        if ((entry_.dwFileAttributes & kSpecialAttributes & ~mask_) == 0) return entry_.cFileName;
    }
}

PathKind KindOfPath(const std::wstring& path) {
    if (path.empty()) return PathKind::None;
    WIN32_FIND_DATAW entry{};
    platform::UniqueFind find(FindFirstFileW(SetTrailingBackslash(path, false).c_str(), &entry));
    if (find) return (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? PathKind::Folder : PathKind::File;
    // A folder the system will not find by its own name (a root, a name with a trailing
    // backslash) still lists its contents.
    find.reset(FindFirstFileW((SetTrailingBackslash(path, true) + L"*").c_str(), &entry));
    if (find) return PathKind::Folder;
    // Only text of up to three units, such as "C:" or "C:\", is tested against the drive list, so
    // a drive whose root cannot be listed still counts as a Drive.
    return path.size() <= 3 && IsDriveText(path) ? PathKind::Drive : PathKind::None;
}

bool PathExists(const std::wstring& path, PathWanted wanted) {
    const PathKind kind = KindOfPath(path);
    if (kind == PathKind::None) return false;
    // A Drive satisfies any wanted kind, File included.
    if (wanted == PathWanted::Anything || kind == PathKind::Drive) return true;
    return (kind == PathKind::Folder) == (wanted == PathWanted::Folder);
}

std::wstring GetActualPathName(const std::wstring& path) {
    // Only an absolute path is made full; a relative one is walked as typed.
    const std::wstring whole = IsAbsolutePath(path) ? FullPath(path) : path;
    const bool endedWithBackslash = !whole.empty() && whole.back() == L'\\';
    // The longest part that exists takes its stored form; what follows it stays as typed.
    std::wstring existing = SetTrailingBackslash(whole, false);
    std::wstring rest;
    while (!PathExists(existing, PathWanted::Anything)) {
        const std::size_t last = existing.find_last_of(L'\\');
        // With no backslash left, only a leading one, or a network root, nothing exists to
        // rebuild, and the full path returns unchanged.
        if (last == std::wstring::npos || last == 0 || IsNetworkRoot(existing)) return whole;
        rest.insert(0, existing, last);
        existing.erase(last);
    }
    // StoredForm's trailing backslash is dropped before rest is joined, and the whole path ends
    // with a backslash only if the typed one did.
    return SetTrailingBackslash(SetTrailingBackslash(StoredForm(existing), false) + rest, endedWithBackslash);
}

std::wstring UnquotePath(const std::wstring& text, bool mustExist, int32_t kind) {
    std::wstring unquoted = StripQuotes(text);
    if (!mustExist || unquoted.empty()) return unquoted;
    // Empty input returns empty without touching the disk. A path that must exist but does not, or
    // is of the wrong kind, also gives "".
    return PathExists(unquoted, kind == kFolderKind ? PathWanted::Folder : PathWanted::File) ? unquoted : std::wstring();
}

namespace {

int CompareText(const std::wstring& a, const std::wstring& b) {
    // TRUE makes the comparison ordinal and case-insensitive, independent of the user's locale.
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()), TRUE);
}

}  // namespace

bool SameText(const std::wstring& a, const std::wstring& b) { return CompareText(a, b) == CSTR_EQUAL; }

bool TextLess(const std::wstring& a, const std::wstring& b) { return CompareText(a, b) == CSTR_LESS_THAN; }

// Both sides are made full first, so "C:\a\..\b" and "c:\B" count as the same path.
bool SamePath(const std::wstring& a, const std::wstring& b) { return SameText(FullPath(a), FullPath(b)); }

std::wstring FindBareName(const std::wstring& name) {
    const std::optional<std::wstring> found =
        platform::GrowBuffer(platform::TooSmall::NeedsSize, MAX_PATH, [&](wchar_t* buffer, DWORD size) {
            // With no search path given, SearchPathW uses the system's standard order and adds
            // ".exe" only when the name has no extension.
            return SearchPathW(nullptr, name.c_str(), L".exe", size, buffer, nullptr);
        });
    if (found && !found->empty()) return *found;
    // The key name gets ".exe" when the name has no period: "tool" looks up "tool.exe".
    const std::wstring key = L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\" + name +
                             (name.find(L'.') == std::wstring::npos ? L".exe" : L"");
    // The current user's key is read before the machine's, so a per-user registration wins. A
    // value that names no existing file is passed over.
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        const platform::UniqueKey registered = platform::OpenKey(root, key);
        if (!registered) continue;
        // The key's default value, with the empty value name, holds the program's path.
        const std::optional<std::wstring> program = platform::ReadStringValue(registered.get(), L"");
        if (!program) continue;
        const std::wstring path = ExpandVariables(StripQuotes(*program));
        if (KindOfPath(path) == PathKind::File) return path;
    }
    // Empty when neither the search path nor either registry key gives an existing file.
    return {};
}


}  // namespace tolvane::paths
