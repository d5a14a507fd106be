// platform-free
#include "tolvane/launchlist/temp_file_rules.h"

#include <algorithm>
#include <string_view>

#include "tolvane/paths/path_rules.h"

namespace tolvane::launchlist {
namespace {

// The tilde prefix and the ".tmp" suffix frame every temp name, and IsTempFileOf checks them by
// exact comparison.
constexpr wchar_t kPrefix[] = L"~";
constexpr wchar_t kSuffix[] = L".tmp";
constexpr wchar_t kDigits[] = L"0123456789abcdef";
// Eight hex digits, at four bits each, hold any uint32_t value, so every name has the same length.
constexpr std::size_t kNumberLength = 8;

// Only the lower-case digits that TempFileName writes are accepted, so "0000001A" in the number
// part does not match.
bool IsMadeDigit(wchar_t c) { return std::wstring_view(kDigits).find(c) != std::wstring_view::npos; }

}  // namespace

std::wstring TempFileName(const std::wstring& listName, uint32_t number) {
    std::wstring digits(kNumberLength, L'0');
    // Fills from the last digit back, four bits a step: number 0x1A gives "0000001a", and after
    // eight steps all 32 bits are spent.
    for (std::size_t at = kNumberLength; at-- > 0; number >>= 4) digits[at] = kDigits[number & 0xF];
    return kPrefix + listName + L"." + digits + kSuffix;
}

bool IsTempFileOf(const std::wstring& fileName, const std::wstring& listName) {
    const std::wstring_view name(fileName), prefix(kPrefix), suffix(kSuffix);
    // The exact length follows from the list name: for "x.lst" it is 1 + 5 + 1 + 8 + 4 = 19 units,
    // so one length test rules out most names before any comparison.
    const std::size_t length = prefix.size() + listName.size() + 1 + kNumberLength + suffix.size();
    if (listName.empty() || name.size() != length) return false;
    if (name.substr(0, prefix.size()) != prefix || name.substr(length - suffix.size()) != suffix) return false;
    const std::wstring_view list = name.substr(prefix.size(), listName.size());
    const std::wstring_view number = name.substr(prefix.size() + listName.size() + 1, kNumberLength);
    return paths::EqualIgnoringCase(list, listName) && name[prefix.size() + listName.size()] == L'.' &&
           std::all_of(number.begin(), number.end(), IsMadeDigit);
}

}  // namespace tolvane::launchlist
