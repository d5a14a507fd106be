// Text conversion between the UTF-8 source and the code page of the help file (932): iconv,
// or the system's conversion on Windows. Both accept exactly the characters that convert back
// unchanged, so every host builds the same file or fails on the same text.
#pragma once

#include <string>

namespace helpgen {

// Throws std::runtime_error naming the text when a character has no Shift-JIS form.
std::string Utf8ToCp932(const std::string& utf8);
std::string Cp932ToUtf8(const std::string& cp932);

}  // namespace helpgen
