// The readable help source as parsed, in UTF-8, before any checking or encoding.
#pragma once

#include <string>
#include <vector>

namespace helpgen {

enum class SourceSpanKind { Text, Link, LineBreak };

struct SourceSpan {
    SourceSpanKind kind = SourceSpanKind::Text;
    std::string text;    // Link: empty means the target topic's title
    std::string target;  // Link: context id
};

using SourceParagraph = std::vector<SourceSpan>;

struct SourceTopic {
    std::string origin;  // file name, for messages
    std::string id;
    std::string title;
    std::vector<std::string> keywords;
    std::vector<SourceParagraph> paragraphs;
};

struct SourceProject {
    std::string title;
    std::string copyright;
    std::string contents_id;
    std::string font = "ＭＳ Ｐゴシック";
};

struct HelpSource {
    SourceProject project;
    std::vector<SourceTopic> topics;  // in browse order
};

}  // namespace helpgen
