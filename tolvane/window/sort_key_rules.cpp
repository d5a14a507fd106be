// platform-free
#include "tolvane/window/sort_key_rules.h"

#include <algorithm>

namespace tolvane::window {
namespace {

bool IsDigit(wchar_t c) { return (c >= L'0' && c <= L'9') || (c >= L'\xFF10' && c <= L'\xFF19'); }
char DigitValue(wchar_t c) { return static_cast<char>(c >= L'\xFF10' ? c - L'\xFF10' : c - L'0'); }

// The first byte of each run; a number run sorts before a text run at the same place.
enum : char { kNumberRun = 1, kTextRun = 2 };

void AppendNumber(std::string& key, std::wstring_view digits) {
    size_t first = 0;
    while (first + 1 < digits.size() && DigitValue(digits[first]) == 0) ++first;  // leading zeros
    // The count of digits first, so that a longer number is a larger one.
    const size_t count = digits.size() - first;
    key.push_back(kNumberRun);
    key.push_back(static_cast<char>((count >> 8) & 0xFF));
    key.push_back(static_cast<char>(count & 0xFF));
    for (size_t d = first; d < digits.size(); ++d) key.push_back(static_cast<char>('0' + DigitValue(digits[d])));
}

}  // namespace

std::string SortKeyOf(std::wstring_view text, const TextSortKey& textKey) {
    std::string key;
    key.reserve(text.size() * 3 + 8);
    size_t i = 0;
    while (i < text.size()) {
        const bool digits = IsDigit(text[i]);
        size_t end = i;
        while (end < text.size() && IsDigit(text[end]) == digits) ++end;
        if (digits) {
            AppendNumber(key, text.substr(i, end - i));
        } else {
            key.push_back(kTextRun);
            key += textKey(text.substr(i, end - i));
            key.push_back('\0');  // a shorter run sorts before a longer one it begins
        }
        i = end;
    }
    return key;
}

bool KeyLess(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

}  // namespace tolvane::window
