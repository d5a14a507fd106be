// Checks the help source and turns it into the help file and its contents (.CNT) file.
#pragma once

#include "helpgen/bytes.h"
#include "helpgen/help_source.h"

#include <string>

namespace helpgen {

constexpr std::uint16_t kBodyFont = 0;
constexpr std::uint16_t kTitleFont = 1;
constexpr std::uint16_t kLinkFont = 2;

struct BuiltHelp {
    Bytes hlp;
    std::string cnt;  // code page 932, CRLF lines
};

// `hlp_name` is the help file's name as the .CNT file refers to it (such as "TOLVANE.HLP").
// Throws std::runtime_error for an invalid id, a duplicate id or keyword, a link to no topic.
BuiltHelp BuildHelp(const HelpSource& source, const std::string& hlp_name);

}  // namespace helpgen
