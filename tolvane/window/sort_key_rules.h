// platform-free
#pragma once
// The order of the list's texts as one byte key per text.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tolvane::window {

// The system's case-blind sort key of a run of text without digits (the caller's own
// conversion, as the codec takes its ANSI conversion).
using TextSortKey = std::function<std::string(std::wstring_view run)>;

// A key whose byte order is the order of file names in the shell: runs of digits (ASCII or
// full-width) compared as numbers, leading zeros aside, and before any text; the runs between
// by the system's key. One key per row and plain byte comparisons keep sorting a large list quick.
std::string SortKeyOf(std::wstring_view text, const TextSortKey& textKey);

// Bytes compared as unsigned.
bool KeyLess(const std::string& a, const std::string& b);

}  // namespace tolvane::window
