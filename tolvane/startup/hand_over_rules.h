// platform-free
#pragma once
// What a second start of the editor hands to the running one: the full path of a data file, or
// an empty text when it names none. It travels as UTF-16 with its terminating NUL.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace tolvane::startup {

// The editor's window, as a second start finds it: its class, and a property set once it is
// shown (an editor takes files only then).
constexpr wchar_t kEditorWindowClass[] = L"TolvaneMainWindow";
constexpr wchar_t kEditorMark[] = L"Morvik.Tolvane.Editor";
// The dwData of the WM_COPYDATA that carries a hand-over; other copies are not ours.
constexpr uintptr_t kHandOverTag = 0x54764831;
// The longest path taken, in characters without the terminator: the system's own limit.
constexpr size_t kHandOverMaxChars = 32767;

// The path in received bytes, or nothing when they are not one: an odd or zero count, no NUL
// at the end, a NUL before it, or a path longer than the limit. Any process can send the
// message, so nothing is assumed about the bytes.
std::optional<std::wstring> HandedPath(const void* data, size_t bytes);

// Whether a handed path can name a data file at all, checked before the list is touched: not
// a device ("NUL", "\\.\CON", "C:\x\nul.tvd": a device name with any extension), not the root
// of a drive or share, not a folder by a trailing separator, no wildcard. Whether the file is
// there is for the file system to say.
bool CouldNameDataFile(const std::wstring& path);

}  // namespace tolvane::startup
