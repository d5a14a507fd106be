// platform-free
#pragma once
// What one name of a file may be, as the user types it for a file the program makes: the
// characters the file system refuses, the names it keeps for devices, and the lengths it takes.
#include <cstddef>
#include <string_view>

namespace tolvane::paths {

// The most UTF-16 units of one name in a path (a folder's or a file's, with its extension).
constexpr std::size_t kMostNameUnits = 255;
// The most units of a whole path that the shell and programs without long-path support take:
// MAX_PATH less its terminating null.
constexpr std::size_t kMostPathUnits = 259;

// Whether the name is one the system keeps for a device (CON, PRN, AUX, NUL, COM0-9, LPT0-9 with
// the superscript digits, CONIN$, CONOUT$, CLOCK$), any case, also with blanks before an extension
// ("nul .txt") or any extension: such a "file" opens the device in every folder.
bool IsDeviceName(std::wstring_view name);

// Why a typed name cannot be a file's name, in the order they are looked for.
enum class NameFault {
    None,
    Empty,
    Separator,           // "\" or "/": the name would lead into another folder
    ControlCharacter,    // below U+0020
    ReservedCharacter,   // : * ? " < > |
    TooLong,             // with what follows it, more than kMostNameUnits
    EndsInBlankOrPeriod, // the system drops them from a name's end ("a." opens "a"); Explorer refuses them
    DeviceName,
};

struct NameVerdict {
    NameFault fault = NameFault::None;
    wchar_t character = L'\0';  // the first refused character, for the two character faults
    bool operator==(const NameVerdict&) const = default;
};

// The verdict on a name typed for a file that gets `suffixUnits` more units (".LNK": 4) after it.
NameVerdict CheckFileName(std::wstring_view name, std::size_t suffixUnits);

// The most units the name may have before a suffix of `suffixUnits`.
constexpr std::size_t MostNameUnitsBefore(std::size_t suffixUnits) {
    return suffixUnits < kMostNameUnits ? kMostNameUnits - suffixUnits : 0;
}

}  // namespace tolvane::paths
