/*
 * Builds the contents file text: a :Base line naming the help file, a :Title line, then one "1
 * title=id" line per entry, each ending in CRLF.
 */
#include "helpgen/contents_file.h"

namespace helpgen {

std::string BuildContentsFile(const std::string& hlp_name, const std::string& title,
                              const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string out = ":Base " + hlp_name + "\r\n:Title " + title + "\r\n";
    for (const auto& [topic_title, id] : entries) out += "1 " + topic_title + "=" + id + "\r\n";
    return out;
}

}  // namespace helpgen
