#pragma once
// The one place where texts meet the system's ANSI code page: the data file.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The text in the ANSI code page; nullopt when a character has no form there (no best-fit
// mapping: a look-alike would name another file).
std::optional<std::string> ToAnsi(std::wstring_view text);
std::wstring FromAnsi(std::string_view bytes);
// Whether the text converts to exactly these bytes; allocates nothing for a data file's fields.
bool ConvertsBack(std::wstring_view text, std::string_view bytes);

}  // namespace platform
