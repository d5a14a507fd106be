// The HTML Help project written from the help source: pages, contents, index and the .hhp,
// all in Shift-JIS, markup escaped, links between pages.
#include "helpgen/encoding.h"
#include "helpgen/html_project.h"
#include "helpgen/source_parser.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>

namespace {

using namespace helpgen;

// Parses the project and each topic text, naming the topics 0.topic, 1.topic and so on.
HelpSource Source(std::vector<std::string> topics, const std::string& project = "title: テスト ヘルプ\ncontents: intro\n") {
    HelpSource s;
    s.project = ParseProject(project, "help.project");
    for (std::size_t i = 0; i < topics.size(); ++i) s.topics.push_back(ParseTopic(topics[i], std::to_string(i) + ".topic"));
    return s;
}

const char* kIntro = "id: intro\ntitle: 目次\nkeywords: 目次; Index\n---\n最初の段落です。\n二行目です。\n\n[[edit.list]]\n";
// Both topics list Index, so one keyword names two pages.
const char* kEdit = "id: edit.list\ntitle: リストの編集\nkeywords: 追加; Index\n---\n[[intro|戻る]]\n";

std::string Utf8(const std::string& cp932) { return Cp932ToUtf8(cp932); }

// The body of a page: between <h1>...</h1>\r\n and </body>.
std::string Body(const std::string& page) {
    // 7 is the length of "</h1>\r\n", so the body starts right after the heading line.
    const auto from = page.find("</h1>\r\n") + 7;
    return page.substr(from, page.find("</body>") - from);
}

// Markup characters become entities, a single line break becomes <br>, a blank line starts a new
// paragraph, and a backslash passes unchanged; lines end CRLF.
TEST(HtmlHelpProject, TopicBodiesEscapeMarkupBreakLinesAndLinkPages) {
    struct Case {
        const char* body;
        const char* html;
    } cases[] = {
        {"a < b & c > \"d\"", "<p>a &lt; b &amp; c &gt; &quot;d&quot;</p>\r\n"},
        {"一行目\n二行目", "<p>一行目<br>\r\n二行目</p>\r\n"},
        {"段落一\n\n段落二", "<p>段落一</p>\r\n<p>段落二</p>\r\n"},
        {"[[edit.list]] を見る", "<p><a href=\"edit.list.htm\">リストの編集</a> を見る</p>\r\n"},
        {"[[edit.list|A & B]]", "<p><a href=\"edit.list.htm\">A &amp; B</a></p>\r\n"},
        {"C:\\Tools\\app.exe", "<p>C:\\Tools\\app.exe</p>\r\n"},
    };
    for (const auto& c : cases) {
        // Each body goes into intro, with edit.list beside it so a bare link can take its title.
        const HelpSource s = Source({std::string("id: intro\ntitle: 目次\n---\n") + c.body, kEdit});
        EXPECT_EQ(Utf8(Body(TopicPage(s, 0))), c.html) << c.body;
    }
}

TEST(HtmlHelpProject, PagesDeclareShiftJisAndCarryTheTitle) {
    const HelpSource s = Source({kIntro, kEdit}, "title: T\ncontents: intro\nfont: ＭＳ ゴシック\n");
    const std::string page = TopicPage(s, 1);
    EXPECT_NE(page.find("charset=Shift_JIS"), std::string::npos);
    EXPECT_NE(page.find(Utf8ToCp932("<title>リストの編集</title>")), std::string::npos);
    EXPECT_NE(page.find(Utf8ToCp932("<h1>リストの編集</h1>")), std::string::npos);
    EXPECT_NE(page.find(Utf8ToCp932("font-family: \"ＭＳ ゴシック\"")), std::string::npos);
    // The literal is UTF-8 in this source, so finding it would mean text left unconverted.
    EXPECT_EQ(page.find("リスト"), std::string::npos) << "UTF-8 bytes in the page";
}

TEST(HtmlHelpProject, ContentsListEveryTopicInBrowseOrder) {
    const std::string hhc = Utf8(ContentsSitemap(Source({kIntro, kEdit})));
    // Each entry pairs a topic's title with its page, the id plus .htm; intro must come before
    // edit.list.
    const auto intro = hhc.find("<param name=\"Name\" value=\"目次\">\r\n<param name=\"Local\" value=\"intro.htm\">");
    const auto edit = hhc.find("<param name=\"Name\" value=\"リストの編集\">\r\n<param name=\"Local\" value=\"edit.list.htm\">");
    ASSERT_NE(intro, std::string::npos);
    ASSERT_NE(edit, std::string::npos);
    EXPECT_LT(intro, edit);
}

TEST(HtmlHelpProject, IndexNamesEachKeywordOnceWithItsTopics) {
    const std::string hhk = Utf8(IndexSitemap(Source({kIntro, kEdit})));
    // One topic: the keyword and the page. Several: each page under its title.
    EXPECT_NE(hhk.find("<param name=\"Name\" value=\"追加\">\r\n<param name=\"Local\" value=\"edit.list.htm\">\r\n</object>"),
              std::string::npos);
    EXPECT_NE(hhk.find("<param name=\"Name\" value=\"Index\">\r\n<param name=\"Name\" value=\"目次\">\r\n"
                       "<param name=\"Local\" value=\"intro.htm\">\r\n<param name=\"Name\" value=\"リストの編集\">\r\n"
                       "<param name=\"Local\" value=\"edit.list.htm\">\r\n</object>"),
              std::string::npos);
    // Index appears once: searching again after the first match finds nothing.
    EXPECT_EQ(hhk.find("value=\"Index\"", hhk.find("value=\"Index\"") + 1), std::string::npos);
    // The .HLP's keyword order: ASCII before Shift-JIS.
    EXPECT_LT(hhk.find("value=\"Index\""), hhk.find("value=\"目次\""));
}

TEST(HtmlHelpProject, ProjectNamesItsFilesLocaleAndHomePage) {
    // Pages are named by topic id; the contents, index and project files take the base name given
    // with upper-case extensions.
    const HtmlFiles files = BuildHtmlProject(Source({kIntro, kEdit}), "TEST");
    std::map<std::string, std::string> byName(files.begin(), files.end());
    for (const char* name : {"intro.htm", "edit.list.htm", "TEST.HHC", "TEST.HHK", "TEST.HHP"})
        EXPECT_TRUE(byName.count(name)) << name;
    const std::string hhp = Utf8(byName["TEST.HHP"]);
    for (const char* line : {"Compiled file=TEST.CHM\r\n", "Contents file=TEST.HHC\r\n", "Index file=TEST.HHK\r\n",
                             "Default topic=intro.htm\r\n", "Language=0x411\r\n", "Full-text search=Yes\r\n",
                             "Binary Index=Yes\r\n", "Title=テスト ヘルプ\r\n", "Default Window=main\r\n",
                             "main=\"テスト ヘルプ\",\"TEST.HHC\",\"TEST.HHK\",\"intro.htm\",\"intro.htm\",",
                             "[FILES]\r\nintro.htm\r\nedit.list.htm\r\n"})
        EXPECT_NE(hhp.find(line), std::string::npos) << line;
}

TEST(HtmlHelpProject, RejectsSourcesTheViewerCouldNotUse) {
    const std::string kPlain = "id: intro\ntitle: 目次\n---\n本文\n";
    const struct {
        std::vector<std::string> topics;
        const char* project;
    } cases[] = {
        {{kPlain, "id: intro\ntitle: x\n---\n"}, "title: T\ncontents: intro\n"},           // id twice
        {{kPlain, "id: a/b\ntitle: x\n---\n"}, "title: T\ncontents: intro\n"},             // not a file name
        {{kPlain, "id: x\ntitle: x\n---\n[[nowhere]]\n"}, "title: T\ncontents: intro\n"},  // link to no topic
        {{kPlain, "id: x\ntitle: x\n---\n"}, "title: T\ncontents: missing\n"},                                // no contents topic
        {{kPlain, "id: x\ntitle: 〜\n---\n"}, "title: T\ncontents: intro\n"},             // U+301C
    };
    // Each case must throw: a repeated id, an id that is no file name, a link to no topic, a
    // missing contents topic, and a title with U+301C, which has no Shift-JIS form.
    for (const auto& c : cases) EXPECT_THROW(BuildHtmlProject(Source(c.topics, c.project), "T"), std::runtime_error);
}

}  // namespace
