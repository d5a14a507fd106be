// platform-free
// The second output of the help source: an HTML Help project (one page per topic, the contents
// and index sitemaps and the .hhp) for an HTML Help compiler to turn into the .CHM file.
#pragma once

#include "helpgen/help_source.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace helpgen {

// Files of the project: name (relative to the .hhp's folder) and bytes in code page 932.
using HtmlFiles = std::vector<std::pair<std::string, std::string>>;

// `stem` names the project's own files: STEM.HHP, STEM.HHC, STEM.HHK and the compiled STEM.CHM.
// Topic pages are ID.htm. Throws std::runtime_error for a duplicate id, a link to no topic, a
// missing contents topic or text with no Shift-JIS form.
HtmlFiles BuildHtmlProject(const HelpSource& source, const std::string& stem);

// The pieces, for the tests. Text in UTF-8; markup escaped (& < > ").
std::string HtmlEscape(const std::string& utf8);
// Each in code page 932, CRLF lines. TopicPage: the page of source.topics[index].
std::string TopicPage(const HelpSource& source, std::size_t index);
std::string ContentsSitemap(const HelpSource& source);
std::string IndexSitemap(const HelpSource& source);

}  // namespace helpgen
