// platform-free
#include "tolvane/paths/file_name_rules.h"

#include <algorithm>

#include "tolvane/paths/path_rules.h"

namespace tolvane::paths {
namespace {

bool IsControl(wchar_t c) { return c < L' '; }
bool IsReserved(wchar_t c) { return std::wstring_view(L":*?\"<>|").find(c) != std::wstring_view::npos; }

// The characters a name cannot hold, each with its fault, in the order they are looked for.
struct CharacterRule {
    NameFault fault;
    bool (*refuses)(wchar_t);
};
// Each rule scans the whole name before the next rule starts, so the verdict names the first rule
// that finds a character, not the first bad character. A colon placed before a separator still
// reports Separator.
constexpr CharacterRule kCharacterRules[] = {
    {NameFault::Separator, IsPartSeparator},
    {NameFault::ControlCharacter, IsControl},
    {NameFault::ReservedCharacter, IsReserved},
};

}  // namespace

bool IsDeviceName(std::wstring_view name) {
    // Cuts at the first period or colon and then drops blanks, so "nul .txt" and "COM1:x" both
    // reduce to a bare device name.
    name = name.substr(0, name.find_first_of(L".:"));
    while (!name.empty() && name.back() == L' ') name.remove_suffix(1);
    for (const wchar_t* device : {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$", L"CLOCK$"})
        if (EqualIgnoringCase(name, device)) return true;
    // A port name is exactly three letters and one digit, so "COM10" is no device.
    if (name.size() != 4) return false;
    const std::wstring_view stem = name.substr(0, 3);
    const wchar_t digit = name[3];
    const bool port = EqualIgnoringCase(stem, L"COM") || EqualIgnoringCase(stem, L"LPT");
    return port && ((digit >= L'0' && digit <= L'9') || digit == L'\u00B9' || digit == L'\u00B2' || digit == L'\u00B3');
}

NameVerdict CheckFileName(std::wstring_view name, std::size_t suffixUnits) {
    if (name.empty()) return {NameFault::Empty};
    for (const CharacterRule& rule : kCharacterRules) {
        const auto found = std::find_if(name.begin(), name.end(), rule.refuses);
        if (found != name.end()) return {rule.fault, *found};
    }
    // Length is tested after the characters, so an overlong name that holds a refused character
    // reports that character.
    if (name.size() > MostNameUnitsBefore(suffixUnits)) return {NameFault::TooLong};
    if (name.back() == L' ' || name.back() == L'.') return {NameFault::EndsInBlankOrPeriod, name.back()};
    // Tested last, on the name with any extension: "con.txt" is refused here.
    if (IsDeviceName(name)) return {NameFault::DeviceName};
    return {};
}

}  // namespace tolvane::paths
