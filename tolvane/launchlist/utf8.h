// platform-free
#pragma once
// UTF-8 for the data file's extension block. Any UTF-16 text converts and comes back unchanged:
// a lone surrogate, which a file name may hold, is written as its own three-byte sequence.
#include <optional>
#include <string>
#include <string_view>

namespace tolvane::launchlist {

std::string ToUtf8(std::wstring_view text);
// How many bytes ToUtf8 gives, without making them.
size_t Utf8Size(std::wstring_view text);
// The same bytes, after what the string holds.
void AppendUtf8(std::string& out, std::wstring_view text);
// Nothing for bytes that are no such text (a cut or overlong sequence, a value above U+10FFFF).
std::optional<std::wstring> FromUtf8(std::string_view bytes);

}  // namespace tolvane::launchlist
