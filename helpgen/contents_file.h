// The .CNT contents file that a Windows help engine shows on its Contents tab.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace helpgen {

// Entries are (title, context id) in code page 932; the result uses CRLF line ends.
std::string BuildContentsFile(const std::string& hlp_name, const std::string& title,
                              const std::vector<std::pair<std::string, std::string>>& entries);

}  // namespace helpgen
