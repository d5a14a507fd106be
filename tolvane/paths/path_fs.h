#pragma once
// Paths against the file system: listings, existence and the stored form of a path.
#include <windows.h>

#include <cstdint>
#include <string>

#include "platform/unique.h"

namespace tolvane::paths {

// The entries of a pattern (a path whose last component may hold * and ?), read from the
// directory one at a time. Hidden (2), system (4) and folder (16) entries are listed only
// when the mask holds their bits; "." and ".." come as the system gives them.
// A path that cannot be listed throws failure 52 (ill-formed name) or 53 (not there, not
// reachable, not allowed); no match at all is an empty listing.
class DirectorySearch {
public:
    explicit DirectorySearch(const std::wstring& pattern, DWORD mask = 22);
    // The stored long name of the next listed entry; "" when there are no more.
    std::wstring Next();

private:
    platform::UniqueFind find_;
    WIN32_FIND_DATAW entry_{};
    bool entryUnread_ = false;
    DWORD mask_;
};

// The path made whole as the system reads it: "." and ".." resolved, "/" as "\\", a relative
// path taken from the current folder. The text itself when the system cannot.
std::wstring FullPath(const std::wstring& path);

// The text with its environment variables ("%windir%") replaced; a name the environment does
// not know stays as written.
std::wstring ExpandVariables(const std::wstring& text);

// A 32-bit program on 64-bit Windows sees the 32-bit system folder under the system folder's
// name; these give the form of a whole path that reaches the native one, as the 64-bit program
// would. Every other path, and every path of the 64-bit program, comes back as it is.
// A file: through the native folder's alias whenever the alias holds it.
std::wstring NativeSystemFile(const std::wstring& path);
// A working folder: through the alias only where this program's own view holds no such folder,
// so a folder both views hold stays as written (a 64-bit program knows no alias).
std::wstring NativeSystemFolder(const std::wstring& folder);

// The failure number for an error of starting a directory search: 52, 53, or 5 for the rest.
int SearchFailureNumber(DWORD error);

// What the path names: a file, a folder (a pattern's first match counts), or a drive text that
// no search finds, which passes for either. Throws no failure.
enum class PathKind { None, File, Folder, Drive };
PathKind KindOfPath(const std::wstring& path);

// Which entries PathExists asks for.
enum class PathWanted { Anything, File, Folder };
// Whether the path names an entry of the kind wanted (a pattern's first match counts); a drive
// root passes for either kind. Throws no failure.
bool PathExists(const std::wstring& path, PathWanted wanted);

// The path with every existing component as the file system stores it: long names, stored
// case, upper-case drive letter. An absolute path is first made whole ("." and ".." resolved,
// "/" as "\\"); whatever does not exist stays as typed behind the part that does, so nothing
// typed is lost. A path of which nothing exists comes back as it went in (made whole).
std::wstring GetActualPathName(const std::wstring& path);

// The text without its quotes; with mustExist, "" unless it names a folder (kind 16) or a
// file (any other kind).
std::wstring UnquotePath(const std::wstring& text, bool mustExist, int32_t kind);

// Texts compared as the file system compares names: ordinal, without regard to case.
bool SameText(const std::wstring& a, const std::wstring& b);
bool TextLess(const std::wstring& a, const std::wstring& b);
// Whether two paths name the same place once made whole ("." and "..", "/", a relative path).
bool SamePath(const std::wstring& a, const std::wstring& b);

// Where the shell finds a bare name ("notepad") that the list's folder lacks: the search path
// (".exe" added to a name without an extension), then the programs registered under App Paths.
// Empty when neither has it. The run and the list's icons both ask this.
std::wstring FindBareName(const std::wstring& name);

}  // namespace tolvane::paths
