/*
 * Parses the plain-text help source into a HelpSource. LoadHelpSource reads help.project, then
 * every .topic file sorted by path, and passes each text to ParseProject or ParseTopic. Both split
 * the text with Lines and read "key: value" headers through KeyValue, and ParseTopic then builds
 * paragraphs from the body with AppendLine. Each error throws std::runtime_error prefixed with the
 * origin and a 1-based line number.
 */
#include "helpgen/source_parser.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace helpgen {
namespace {

[[noreturn]] void Fail(const std::string& origin, std::size_t line, const std::string& what) {
    // The message reads "origin:line: what", for example "a.topic:4: no id".
    throw std::runtime_error(origin + ":" + std::to_string(line) + ": " + what);
}

// Only spaces, tabs and CR are stripped, and a line holding nothing else becomes empty.
std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
        // getline splits on '\n' and the trailing '\r' is dropped, so CRLF and LF files read the
        // same. A last line without a newline is still read.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    // A UTF-8 byte order mark at the start of the file is removed before any key is parsed.
    if (!lines.empty() && lines.front().rfind("\xEF\xBB\xBF", 0) == 0) lines.front().erase(0, 3);
    return lines;
}

// "key: value"; returns false for blank and comment lines.
bool KeyValue(const std::string& line, std::string& key, std::string& value, const std::string& origin, std::size_t n) {
    const std::string t = Trim(line);
    // '#' starts a comment only as the first character of the trimmed line; a '#' inside a value
    // is kept.
    if (t.empty() || t[0] == '#') return false;
    // The split is at the first colon, so "title: Help: Basics" gives the key "title" and the
    // value "Help: Basics".
    const auto colon = t.find(':');
    if (colon == std::string::npos) Fail(origin, n, "expected \"key: value\"");
    key = Trim(t.substr(0, colon));
    value = Trim(t.substr(colon + 1));
    return true;
}

void AppendLine(SourceParagraph& p, const std::string& line, const std::string& origin, std::size_t n) {
    // Each further line of a paragraph is preceded by a LineBreak span, so lines "a" and "b" give
    // Text a, LineBreak, Text b.
    if (!p.empty()) p.push_back({SourceSpanKind::LineBreak, {}, {}});
    std::size_t at = 0;
    while (at < line.size()) {
        const auto open = line.find("[[", at);
        if (open == std::string::npos) {
            p.push_back({SourceSpanKind::Text, line.substr(at), {}});
            break;
        }
        if (open > at) p.push_back({SourceSpanKind::Text, line.substr(at, open - at), {}});
        const auto close = line.find("]]", open);
        if (close == std::string::npos) Fail(origin, n, "link without \"]]\"");
        const std::string inner = line.substr(open + 2, close - open - 2);
        const auto bar = inner.find('|');
        // "[[intro|See intro]]" gives the target "intro" and the text "See intro". Without a bar,
        // substr(0, npos) takes all of inner and the text stays empty, so the title is used later.
        SourceSpan link{SourceSpanKind::Link, {}, Trim(inner.substr(0, bar))};
        if (bar != std::string::npos) link.text = Trim(inner.substr(bar + 1));
        // Both "[[]]" and "[[|text]]" are rejected.
        if (link.target.empty()) Fail(origin, n, "link without a target");
        p.push_back(link);
        // Scanning resumes after "]]", and a "]]" with no "[[" before it stays plain text.
        at = close + 2;
    }
}

std::string ReadFile(const std::filesystem::path& path) {
    // The file is opened in binary mode so the bytes arrive as stored; Lines deals with CR.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

SourceProject ParseProject(const std::string& text, const std::string& origin) {
    SourceProject p;
    const auto lines = Lines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string key, value;
        if (!KeyValue(lines[i], key, value, origin, i + 1)) continue;
        if (key == "title") p.title = value;
        else if (key == "copyright") p.copyright = value;
        else if (key == "contents") p.contents_id = value;
        else if (key == "font") p.font = value;
        else Fail(origin, i + 1, "unknown key \"" + key + "\"");
    }
    // A missing title or contents key is reported at the last line. A missing font keeps the
    // default from SourceProject.
    if (p.title.empty()) Fail(origin, lines.size(), "no title");
    if (p.contents_id.empty()) Fail(origin, lines.size(), "no contents topic");
    return p;
}

SourceTopic ParseTopic(const std::string& text, const std::string& origin) {
    SourceTopic t;
    t.origin = origin;
    const auto lines = Lines(text);
    std::size_t i = 0;
    // The header ends at the first line whose trimmed text is exactly "---".
    for (; i < lines.size() && Trim(lines[i]) != "---"; ++i) {
        std::string key, value;
        if (!KeyValue(lines[i], key, value, origin, i + 1)) continue;
        if (key == "id") t.id = value;
        else if (key == "title") t.title = value;
        else if (key == "keywords") {
            std::istringstream in(value);
            std::string k;
            // Pieces are split on ';', trimmed, and skipped when empty; duplicates are kept. A
            // second keywords line appends to the first.
            while (std::getline(in, k, ';'))
                if (!Trim(k).empty()) t.keywords.push_back(Trim(k));
        } else Fail(origin, i + 1, "unknown key \"" + key + "\"");
    }
    // Running out of lines means no "---" was found, even when every header line was valid.
    if (i == lines.size()) Fail(origin, lines.size(), "no \"---\" line before the body");
    if (t.id.empty()) Fail(origin, i + 1, "no id");
    if (t.title.empty()) Fail(origin, i + 1, "no title");
    SourceParagraph current;
    for (++i; i < lines.size(); ++i) {
        // Body lines are trimmed, so indentation is lost and a line of only spaces ends a
        // paragraph.
        const std::string line = Trim(lines[i]);
        if (line.empty()) {
            // Several blank lines in a row produce no empty paragraphs.
            if (!current.empty()) t.paragraphs.push_back(std::move(current));
            current.clear();
            continue;
        }
        AppendLine(current, line, origin, i + 1);
    }
    if (!current.empty()) t.paragraphs.push_back(std::move(current));
    return t;
}

HelpSource LoadHelpSource(const std::string& dir) {
    namespace fs = std::filesystem;
    HelpSource source;
    const fs::path project = fs::path(dir) / "help.project";
    source.project = ParseProject(ReadFile(project), project.string());
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() == ".topic") files.push_back(e.path());
    // Paths are compared as text, so "10.topic" sorts before "2.topic".
    std::sort(files.begin(), files.end());
    for (const auto& f : files) source.topics.push_back(ParseTopic(ReadFile(f), f.string()));
    return source;
}

}  // namespace helpgen
