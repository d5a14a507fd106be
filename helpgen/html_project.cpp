// platform-free
#include "helpgen/html_project.h"

#include "helpgen/context_file.h"
#include "helpgen/encoding.h"
#include "helpgen/keyword_file.h"

#include <map>
#include <set>
#include <stdexcept>

namespace helpgen {
namespace {

// Markup is ASCII; only the source's text goes through the conversion, so a failure names it.
std::string Text(const std::string& utf8) { return Utf8ToCp932(HtmlEscape(utf8)); }

// Topic ids are used unchanged as file names. BuildHtmlProject rejects any id that
// IsValidContextId refuses before it builds a page, and wherever the name lands in markup it still
// goes through Text.
std::string PageName(const std::string& id) { return id + ".htm"; }

// Linear search in which the first match wins. It returns null when no topic has the id, and each
// caller turns that into an error. BuildHtmlProject rejects duplicate ids first, so during a build
// the first match is the only one.
const SourceTopic* FindTopic(const HelpSource& source, const std::string& id) {
    for (const auto& t : source.topics)
        if (t.id == id) return &t;
    return nullptr;
}

// Every page and sitemap declares Shift_JIS because Text turns all source text into code page 932
// bytes.
const char kCharset[] = "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">\r\n";

std::string SitemapHead() {
    return std::string("<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">\r\n<html>\r\n<head>\r\n") + kCharset +
           "</head>\r\n<body>\r\n";
}

// One sitemap entry: pairs of (param name, UTF-8 value).
std::string SitemapEntry(const std::vector<std::pair<const char*, std::string>>& params) {
    std::string out = "<li><object type=\"text/sitemap\">\r\n";
    // Each value is escaped and converted. The param names are ASCII literals and go in unchanged.
    for (const auto& [name, value] : params)
        out += std::string("<param name=\"") + name + "\" value=\"" + Text(value) + "\">\r\n";
    return out + "</object>\r\n";
}

}  // namespace

// Only & < > and " are replaced, one byte at a time; for example a<b becomes a&lt;b. The bytes of
// multi-byte UTF-8 sequences are never these ASCII values, so they pass through untouched. Every
// attribute written here is double-quoted, so the single quote needs no escape.
std::string HtmlEscape(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (const char c : utf8) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string TopicPage(const HelpSource& source, std::size_t index) {
    // at() throws std::out_of_range for an index past the end of the topics.
    const SourceTopic& t = source.topics.at(index);
    // The look of the .HLP: the project's font, dark blue bold titles, green links.
    std::string out = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\r\n<html>\r\n<head>\r\n";
    out += kCharset;
    out += "<title>" + Text(t.title) + "</title>\r\n";
    out += "<style type=\"text/css\">\r\nbody { font-family: \"" + Text(source.project.font) +
           "\", sans-serif; font-size: 10pt; }\r\nh1 { font-size: 14pt; color: #000080; }\r\n"
           "a { color: #008000; }\r\n</style>\r\n</head>\r\n<body>\r\n";
    out += "<h1>" + Text(t.title) + "</h1>\r\n";
    // Each source paragraph becomes one p element, and each LineBreak span inside it becomes a br.
    for (const auto& p : t.paragraphs) {
        out += "<p>";
        for (const auto& s : p) {
            switch (s.kind) {
            case SourceSpanKind::Text: out += Text(s.text); break;
            case SourceSpanKind::LineBreak: out += "<br>\r\n"; break;
            case SourceSpanKind::Link: {
                // A link to an id that no topic has stops the whole build. The message names the
                // file of the topic that holds the link.
                const SourceTopic* target = FindTopic(source, s.target);
                if (!target) throw std::runtime_error(t.origin + ": link to unknown topic \"" + s.target + "\"");
                // Empty link text falls back to the target's title, so [[intro]] shows the title
                // of the topic whose id is intro.
                out += "<a href=\"" + Text(PageName(s.target)) + "\">" + Text(s.text.empty() ? target->title : s.text) +
                       "</a>";
                break;
            }
            }
        }
        out += "</p>\r\n";
    }
    return out + "</body>\r\n</html>\r\n";
}

std::string ContentsSitemap(const HelpSource& source) {
    // The same entries as the .HLP's contents file: every topic, in browse order.
    std::string out = SitemapHead() + "<object type=\"text/site properties\">\r\n"
                                      "<param name=\"ImageType\" value=\"Folder\">\r\n</object>\r\n<ul>\r\n";
    // A flat list: each topic is one entry at the same level, with no nesting.
    for (const auto& t : source.topics) out += SitemapEntry({{"Name", t.title}, {"Local", PageName(t.id)}});
    return out + "</ul>\r\n</body>\r\n</html>\r\n";
}

std::string IndexSitemap(const HelpSource& source) {
    // Sorted as the .HLP's keyword index; a keyword of several topics lists them by title.
    std::map<std::string, std::vector<const SourceTopic*>, decltype(&KeywordLess)> keywords(&KeywordLess);
    std::map<std::string, std::string> utf8_of;
    for (const auto& t : source.topics)
        for (const auto& k : t.keywords) {
            const std::string encoded = Utf8ToCp932(k);
            keywords[encoded].push_back(&t);
            utf8_of.emplace(encoded, k);
        }
    std::string out = SitemapHead() + "<ul>\r\n";
    for (const auto& [encoded, topics] : keywords) {
        // The first Name is the keyword itself. With several topics, each Local is preceded by a
        // Name holding that topic's title. With one topic the entry is just the keyword and its
        // page. Topics appear in browse order.
        std::vector<std::pair<const char*, std::string>> params = {{"Name", utf8_of.at(encoded)}};
        for (const SourceTopic* t : topics) {
            if (topics.size() > 1) params.emplace_back("Name", t->title);
            params.emplace_back("Local", PageName(t->id));
        }
        out += SitemapEntry(params);
    }
    return out + "</ul>\r\n</body>\r\n</html>\r\n";
}

HtmlFiles BuildHtmlProject(const HelpSource& source, const std::string& stem) {
    std::set<std::string> ids;
    for (const auto& t : source.topics) {
        // Ids become file names; the .HLP's rule keeps them plain.
        if (!IsValidContextId(t.id)) throw std::runtime_error(t.origin + ": context id \"" + t.id + "\" may hold only A-Z, a-z, 0-9, '.' and '_'");
        // Ids become file names, so two topics with one id would overwrite each other's page.
        if (!ids.insert(t.id).second) throw std::runtime_error(t.origin + ": context id \"" + t.id + "\" used twice");
    }
    const SourceTopic* contents = FindTopic(source, source.project.contents_id);
    // The contents topic becomes both the default topic and the home page of the window.
    if (!contents) throw std::runtime_error("contents topic \"" + source.project.contents_id + "\" not found");

    HtmlFiles files;
    const std::string hhc = stem + ".HHC", hhk = stem + ".HHK", home = PageName(contents->id);
    // The title is converted once but not HTML-escaped, because the .hhp is plain text.
    const std::string title = Utf8ToCp932(source.project.title);
    // 0x2520: three panes, synchronised contents, the search tab, the page title in the caption.
    // 0x304E: hide/show, back, forward, home, options, print.
    std::string hhp = "[OPTIONS]\r\nBinary Index=Yes\r\nCompatibility=1.1 or later\r\nCompiled file=" + stem +
                      ".CHM\r\nContents file=" + hhc + "\r\nDefault Window=main\r\nDefault topic=" + home +
                      "\r\nDisplay compile progress=No\r\nFull-text search=Yes\r\nIndex file=" + hhk +
                      "\r\nLanguage=0x411\r\nTitle=" + title + "\r\n\r\n[WINDOWS]\r\nmain=\"" + title + "\",\"" +
                      hhc + "\",\"" + hhk + "\",\"" + home + "\",\"" + home +
                      "\",,,,,0x2520,,0x304E,,,,,,,,0\r\n\r\n[FILES]\r\n";
    // The [FILES] section lists the pages in browse order, the same order in which they are added
    // to the output.
    for (std::size_t i = 0; i < source.topics.size(); ++i) {
        files.emplace_back(PageName(source.topics[i].id), TopicPage(source, i));
        hhp += PageName(source.topics[i].id) + "\r\n";
    }
    // The pages come first, then the contents and index sitemaps, and the .HHP last.
    files.emplace_back(hhc, ContentsSitemap(source));
    files.emplace_back(hhk, IndexSitemap(source));
    files.emplace_back(stem + ".HHP", hhp);
    return files;
}

}  // namespace helpgen
