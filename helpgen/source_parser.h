// Reads the help source: a project file and one file per topic.
//
// help.project:  "key: value" lines (title, copyright, contents, font); '#' starts a comment.
// NAME.topic:    "key: value" lines (id, title, keywords separated by ';'), a line "---",
//                then the body: paragraphs separated by blank lines, each further line of a
//                paragraph starting on a new line, links written [[id]] or [[id|text]].
#pragma once

#include "helpgen/help_source.h"

#include <string>

namespace helpgen {

SourceProject ParseProject(const std::string& text, const std::string& origin);
SourceTopic ParseTopic(const std::string& text, const std::string& origin);

// Reads DIR/help.project and every DIR/*.topic in file-name order (the browse order).
HelpSource LoadHelpSource(const std::string& dir);

}  // namespace helpgen
