// The help file generator: sources parsed, the file generated, then read back the way the
// help engine reads it (directory, |SYSTEM, topics, links, |CONTEXT, keywords).
#include "helpgen/btree.h"
#include "helpgen/context_file.h"
#include "helpgen/encoding.h"
#include "helpgen/file_system.h"
#include "helpgen/help_builder.h"
#include "helpgen/help_reader.h"
#include "helpgen/keyword_file.h"
#include "helpgen/source_parser.h"
#include "helpgen/system_file.h"
#include "helpgen/topic_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace helpgen;
namespace fs = std::filesystem;

class TempDir {
public:
    // The folder name joins the run's random seed and the current test's name, so each test gets a
    // folder of its own.
    TempDir() : path_(fs::temp_directory_path() / ("helpgen_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        // Anything left by an earlier run under the same name is cleared first, so a test starts
        // from an empty folder.
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    // Binary mode writes the text byte for byte, with no newline translation.
    void Write(const std::string& name, const std::string& text) const { std::ofstream(path_ / name, std::ios::binary) << text; }
    std::string str() const { return path_.string(); }

private:
    fs::path path_;
};

// The built file holds Shift-JIS text; this turns it back into UTF-8 to compare with the literals
// here.
std::string U(const std::string& cp932) { return Cp932ToUtf8(cp932); }

const char* kProject = "# fixture\ntitle: テスト ヘルプ\ncontents: intro\n";
// One bare link, whose shown text becomes the target's title, and one with its own text after the
// bar.
const char* kIntro =
    "id: intro\ntitle: 目次\nkeywords: 目次; Index\n---\n"
    "最初の段落です。\n二行目です。\n\n"
    "[[edit.list]]\n[[run_list|実行の説明]]\n";
const char* kEdit = "id: edit.list\ntitle: リストの編集\nkeywords: 追加; 削除\n---\n追加と削除。\n";
const char* kRun = "id: run_list\ntitle: まとめて起動\nkeywords: -p\n---\n[[intro|戻る]]\n";

// Writes the project and three topics, plus notes.txt; the topic checks below expect exactly three
// topics in the order intro, edit, run, so notes.txt is not read as a topic.
BuiltHelp BuildFixture(const TempDir& dir) {
    dir.Write("help.project", kProject);
    dir.Write("10_intro.topic", kIntro);
    dir.Write("20_edit.topic", kEdit);
    dir.Write("30_run.topic", kRun);
    dir.Write("notes.txt", "not a topic");
    return BuildHelp(LoadHelpSource(dir.str()), "TEST.HLP");
}

TEST(HelpFile, DirectoryListsTheInternalFilesInByteOrder) {
    TempDir dir;
    const HelpReader reader(BuildFixture(dir).hlp);
    // Six internal files come back sorted by their bytes, and no |Phrases file is written.
    const std::vector<std::string> expected = {"|CONTEXT", "|FONT", "|KWBTREE", "|KWDATA", "|SYSTEM", "|TOPIC"};
    EXPECT_EQ(reader.FileNames(), expected);
    for (const auto& name : expected) EXPECT_TRUE(reader.File(name).has_value()) << name;
    EXPECT_FALSE(reader.File("|Phrases").has_value());
    // The topic file is written in whole blocks of kTopicBlockSize bytes.
    EXPECT_EQ(reader.File("|TOPIC")->size() % kTopicBlockSize, 0u);
}

TEST(HelpFile, SystemNamesTitleShiftJisAndTheContentsTopic) {
    TempDir dir;
    const HelpReader reader(BuildFixture(dir).hlp);
    EXPECT_EQ(reader.SystemMinor(), 21);
    const auto records = reader.SystemRecords();
    ASSERT_TRUE(records.count(kRecordTitle));
    const Bytes& title = records.at(kRecordTitle);
    // The title record ends in a NUL, dropped here before decoding.
    EXPECT_EQ(U(std::string(title.begin(), title.end() - 1)), "テスト ヘルプ");
    ASSERT_TRUE(records.count(kRecordCharset));
    EXPECT_EQ(records.at(kRecordCharset).at(0), kCharsetShiftJis);
    ASSERT_TRUE(records.count(kRecordContents));
    const auto topics = reader.Topics();
    // The contents record holds a 32-bit topic offset at its start, which must be that of intro,
    // the first topic and the project's contents topic.
    EXPECT_EQ(get_u32(records.at(kRecordContents), 0), topics.at(0).offset);
}

TEST(HelpFile, TopicsCarryTitlesTextAndLinksInBrowseOrder) {
    TempDir dir;
    const HelpReader reader(BuildFixture(dir).hlp);
    const auto topics = reader.Topics();
    ASSERT_EQ(topics.size(), 3u);
    EXPECT_EQ(U(topics[0].title), "目次");
    EXPECT_EQ(U(topics[1].title), "リストの編集");
    EXPECT_EQ(U(topics[2].title), "まとめて起動");
    // The title leads the text; lines of a paragraph are broken, paragraphs apart by a blank line.
    EXPECT_EQ(U(topics[0].text), "目次\n最初の段落です。\n二行目です。\n\nリストの編集\n実行の説明\n");
    ASSERT_EQ(topics[0].links.size(), 2u);
    EXPECT_EQ(topics[0].links[0].hash, ContextHash("edit.list"));
    EXPECT_EQ(U(topics[0].links[0].text), "リストの編集");  // [[id]] shows the target's title
    EXPECT_EQ(topics[0].links[1].hash, ContextHash("run_list"));
    EXPECT_EQ(U(topics[0].links[1].text), "実行の説明");
    ASSERT_EQ(topics[2].links.size(), 1u);
    EXPECT_EQ(topics[2].links[0].hash, ContextHash("intro"));
}

TEST(HelpFile, EveryLinkAndContextIdReachesItsTopic) {
    TempDir dir;
    const HelpReader reader(BuildFixture(dir).hlp);
    const auto topics = reader.Topics();
    const auto context = reader.Context();
    const std::vector<std::string> ids = {"intro", "edit.list", "run_list"};
    ASSERT_EQ(context.size(), ids.size());
    // ids lists the topics in browse order, so the i-th id's hash must map to the i-th topic's
    // offset.
    for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(context.at(ContextHash(ids[i])), topics[i].offset) << ids[i];
    for (const auto& t : topics)
        for (const auto& l : t.links) EXPECT_TRUE(context.count(l.hash)) << U(l.text);
    const auto order = reader.ContextOrder();
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));  // signed, as the engine searches
}

TEST(HelpFile, KeywordsEachJumpToTheirOneTopic) {
    TempDir dir;
    const HelpReader reader(BuildFixture(dir).hlp);
    const auto topics = reader.Topics();
    const auto keywords = reader.Keywords();
    std::map<std::string, std::uint32_t> got;
    std::vector<std::string> order;
    // Each keyword must lead to exactly one offset; the keys are also kept in the order Keywords
    // returns them, to check that order against KeywordLess.
    for (const auto& [k, offsets] : keywords) {
        ASSERT_EQ(offsets.size(), 1u) << U(k);
        got[U(k)] = offsets[0];
        order.push_back(k);
    }
    // "目次; Index" on intro gives two keywords on the same topic; 追加 and 削除 both lead to edit.list.
    const std::map<std::string, std::uint32_t> expected = {
        {"目次", topics[0].offset}, {"Index", topics[0].offset}, {"追加", topics[1].offset},
        {"削除", topics[1].offset}, {"-p", topics[2].offset}};
    EXPECT_EQ(got, expected);
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end(), KeywordLess));
}

TEST(HelpFile, ContentsFileListsEveryTopic) {
    TempDir dir;
    const std::string cnt = U(BuildFixture(dir).cnt);
    // After the :Base and :Title lines, one line per topic at level 1 in browse order, as
    // title=id, each ending CRLF.
    EXPECT_EQ(cnt, ":Base TEST.HLP\r\n:Title テスト ヘルプ\r\n1 目次=intro\r\n1 リストの編集=edit.list\r\n1 まとめて起動=run_list\r\n");
}

// Enough text for several topic blocks and several B+ tree pages in |CONTEXT and |KWBTREE.
TEST(HelpFile, LargeHelpSpansBlocksAndTreePages) {
    // Built in memory without the parser: 400 topics, each with two paragraphs of text and a link
    // to the next topic, the last wrapping to t0 through (i + 1) % n.
    HelpSource source;
    source.project.title = "大きいヘルプ";
    source.project.contents_id = "t0";
    const int n = 400;
    for (int i = 0; i < n; ++i) {
        SourceTopic t;
        t.origin = "t" + std::to_string(i);
        t.id = "t" + std::to_string(i);
        t.title = "トピック " + std::to_string(i);
        t.keywords = {"キーワード" + std::to_string(i), "kw" + std::to_string(i)};
        SourceParagraph p = {{SourceSpanKind::Text, std::string(40, 'x') + "日本語の本文", {}},
                             {SourceSpanKind::Link, {}, "t" + std::to_string((i + 1) % n)}};
        t.paragraphs = {p, p};
        source.topics.push_back(t);
    }
    const HelpReader reader(BuildHelp(source, "BIG.HLP").hlp);
    // The topic text must fill more than ten blocks.
    EXPECT_GT(reader.File("|TOPIC")->size(), 10 * kTopicBlockSize);
    EXPECT_GT(get_u16(*reader.File("|KWBTREE"), 32), 1u);  // more than one level
    const auto topics = reader.Topics();
    ASSERT_EQ(topics.size(), static_cast<std::size_t>(n));
    std::set<std::uint32_t> offsets;
    for (const auto& t : topics) offsets.insert(t.offset);
    // Every topic starts at an offset of its own.
    EXPECT_EQ(offsets.size(), topics.size());
    const auto context = reader.Context();
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(context.at(ContextHash("t" + std::to_string(i))), topics[i].offset);
        ASSERT_EQ(topics[i].links.size(), 2u);
        // Both links go to the next topic; the first is checked against the context map.
        EXPECT_EQ(context.at(topics[i].links[0].hash), topics[(i + 1) % n].offset);
    }
    // Two keywords per topic and none shared, so 800 in all.
    EXPECT_EQ(reader.Keywords().size(), 2u * n);
}

TEST(HelpFile, DirectoryLookupWorksThroughIndexPages) {
    InternalFiles files;
    // 500 files of 0 to 6 bytes (i % 7), each filled with i cut to a byte; enough names that the
    // directory needs index pages.
    for (int i = 0; i < 500; ++i) files["|file" + std::to_string(i)] = Bytes(static_cast<std::size_t>(i % 7), static_cast<std::uint8_t>(i));
    const HelpReader reader(BuildHelpFile(files));
    EXPECT_EQ(reader.FileNames().size(), files.size());
    for (const auto& [name, data] : files) {
        const auto got = reader.File(name);
        ASSERT_TRUE(got.has_value()) << name;
        EXPECT_EQ(*got, data) << name;
    }
    // A name past the last and a prefix shared by every name must both be missed, not matched to a
    // neighbour.
    EXPECT_FALSE(reader.File("|file500").has_value());
    EXPECT_FALSE(reader.File("|f").has_value());
}

TEST(HelpContextHash, MatchesTheEngineHash) {
    struct Case { const char* id; std::int32_t hash; };
    // The table bears out the fold h = h * 43 + v: letters count regardless of case from 17 for a,
    // digits 1 to 9 as themselves but 0 as 10, . as 12 and _ as 13. Ab.1 traces as ((17 * 43 + 18)
    // * 43 + 12) * 43 + 1.
    const Case cases[] = {
        {"a", 17}, {"A", 17}, {"ab", 17 * 43 + 18}, {"0", 10}, {"1", 1}, {"9", 9},
        {"._", 12 * 43 + 13}, {"Ab.1", ((17 * 43 + 18) * 43 + 12) * 43 + 1},
        // Long ids wrap at 32 bits like the engine's LONG arithmetic.
        {"zzzzzzz", static_cast<std::int32_t>(0x49A6D9A2u)},
    };
    for (const auto& c : cases) EXPECT_EQ(ContextHash(c.id), c.hash) << c.id;
}

TEST(HelpContextHash, IdsAreLimitedToCharactersTheHashCounts) {
    // Letters, digits, . and _ are accepted; an empty id, -, a space, / and non-ASCII text are
    // refused.
    for (const char* ok : {"contents", "edit.list", "run_list", "A9"}) EXPECT_TRUE(IsValidContextId(ok)) << ok;
    for (const char* bad : {"", "a-b", "a b", "目次", "a/b"}) EXPECT_FALSE(IsValidContextId(bad)) << bad;
}

// Also built for Windows, where the system converts: both hosts must agree on every case.
TEST(HelpEncoding, ShiftJisFormsAndTextWithout) {
    struct Case { const char* what; std::string utf8; std::string cp932; };
    // Each pair must convert both ways, so these characters round-trip between UTF-8 and
    // Shift-JIS.
    const Case convertible[] = {
        {"empty", "", ""},
        {"ASCII with backslash and tilde", "A\\~", "A\\~"},
        {"embedded NUL", std::string("a\0b", 3), std::string("a\0b", 3)},
        {"half-width katakana", "ｱ", "\xB1"},
        {"fullwidth tilde", "～", "\x81\x60"},
        {"fullwidth yen", "￥", "\x81\x8F"},
        {"NEC special row", "①", "\x87\x40"},
        {"IBM extension before its NEC copy", "髙", "\xFB\xFC"},
        {"small roman numeral", "ⅰ", "\xFA\x40"},
        {"fullwidth not sign", "￢", "\x81\xCA"},
    };
    for (const auto& c : convertible) {
        EXPECT_EQ(Utf8ToCp932(c.utf8), c.cp932) << c.what;
        EXPECT_EQ(Cp932ToUtf8(c.cp932), c.utf8) << c.what;
    }
    struct Bad { const char* what; std::string utf8; };
    const Bad unconvertible[] = {
        // Look-alikes some converters map one way: the bytes read back as another character.
        {"wave dash", "〜"},
        {"yen sign", "¥"},
        {"em dash", "—"},
        {"minus sign", "−"},
        // Windows maps these to bytes Shift-JIS leaves unassigned.
        {"C1 control", "\xC2\x80"},
        {"private use", "\xEF\xA3\xB0"},
        // No Shift-JIS form, or not UTF-8.
        {"accented letter", "é"},
        {"outside the BMP", "\xF0\x9F\x98\x80"},
        {"bad continuation", "\xC3\x28"},
        {"overlong", "\xC0\xAF"},
        {"encoded surrogate", "\xED\xA0\x80"},
        {"truncated", "\xE3\x81"},
    };
    // Every one of these must throw rather than yield bytes.
    for (const auto& c : unconvertible) EXPECT_THROW(Utf8ToCp932(c.utf8), std::runtime_error) << c.what;
    // Bytes the decoder must refuse: three single bytes, a lead byte with nothing after it, and
    // one two-byte pair.
    for (const char* bad : {"\x80", "\xA0", "\xFD", "\x81", "\x85\x40"})
        EXPECT_THROW(Cp932ToUtf8(bad), std::runtime_error) << testing::PrintToString(std::string(bad));
}

TEST(HelpSourceParser, TopicHeaderParagraphsLineBreaksAndLinks) {
    // A byte-order mark and CRLF endings are taken. Keywords split on ; with spaces trimmed and
    // empty pieces dropped, so "a; b ;;c" gives a, b, c. Blank lines after --- are skipped,
    // several blank lines make one paragraph break, and spaces around a link's bar are trimmed.
    const auto t = ParseTopic("\xEF\xBB\xBFid: x\r\ntitle: 題\r\nkeywords: a; b ;;c\r\n---\r\n\r\none [[y]] two\r\nthree [[z | 字]]\r\n\r\n\r\nfour\r\n", "x.topic");
    EXPECT_EQ(t.id, "x");
    EXPECT_EQ(t.title, "題");
    EXPECT_EQ(t.keywords, (std::vector<std::string>{"a", "b", "c"}));
    ASSERT_EQ(t.paragraphs.size(), 2u);
    const auto& p = t.paragraphs[0];
    // Six spans: "one ", link y, " two", a line break, "three ", link z. A bare link's text stays
    // empty at this stage.
    ASSERT_EQ(p.size(), 6u);
    EXPECT_EQ(p[0].text, "one ");
    EXPECT_EQ(p[1].kind, SourceSpanKind::Link);
    EXPECT_EQ(p[1].target, "y");
    EXPECT_EQ(p[1].text, "");
    EXPECT_EQ(p[2].text, " two");
    EXPECT_EQ(p[3].kind, SourceSpanKind::LineBreak);
    EXPECT_EQ(p[4].text, "three ");
    EXPECT_EQ(p[5].target, "z");
    EXPECT_EQ(p[5].text, "字");
    ASSERT_EQ(t.paragraphs[1].size(), 1u);
    EXPECT_EQ(t.paragraphs[1][0].text, "four");
}

TEST(HelpSourceParser, RejectsMalformedSourcesNamingTheLine) {
    struct Case { const char* text; const char* message; };
    // Each message names the source and the line: a header without --- is reported at its last
    // line, a missing id or title at the --- line, an unknown key at its own line.
    const Case topics[] = {
        {"id: x\ntitle: t\n", "x.topic:2: no \"---\""},
        {"title: t\n---\n", "x.topic:2: no id"},
        {"id: x\n---\n", "x.topic:2: no title"},
        {"id: x\ncolour: red\n---\n", "x.topic:2: unknown key"},
        {"id: x\ntitle: t\n---\nsee [[y\n", "x.topic:4: link without \"]]\""},
        {"id: x\ntitle: t\n---\nsee [[|text]]\n", "x.topic:4: link without a target"},
    };
    for (const auto& c : topics) {
        // ParseTopic must throw; reaching ADD_FAILURE means it accepted the bad text.
        try {
            ParseTopic(c.text, "x.topic");
            ADD_FAILURE() << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // A project needs both a title and a contents id.
    EXPECT_THROW(ParseProject("contents: a\n", "p"), std::runtime_error);
    EXPECT_THROW(ParseProject("title: t\n", "p"), std::runtime_error);
}

TEST(HelpBuilder, RejectsSourcesTheEngineCouldNotUse) {
    // Builds a one-paragraph topic titled 題, with a link appended only when link is not empty.
    auto topic = [](std::string id, std::vector<std::string> keywords, std::string link, std::string text) {
        SourceTopic t;
        t.origin = id + ".topic";
        t.id = id;
        t.title = "題";
        t.keywords = keywords;
        t.paragraphs = {{{SourceSpanKind::Text, text, {}}}};
        if (!link.empty()) t.paragraphs[0].push_back({SourceSpanKind::Link, {}, link});
        return t;
    };
    struct Case { const char* what; std::vector<SourceTopic> topics; std::string contents; const char* message; };
    // a and A hash alike, as the hash cases above show; k and K on two topics count as one
    // keyword.
    const std::vector<Case> cases = {
        {"id used twice", {topic("a", {}, "", "x"), topic("a", {}, "", "y")}, "a", "used twice"},
        {"id outside the hashed set", {topic("a-b", {}, "", "x")}, "a-b", "may hold only"},
        {"ids that hash alike", {topic("a", {}, "", "x"), topic("A", {}, "", "y")}, "a", "same hash"},
        {"link to no topic", {topic("a", {}, "b", "x")}, "a", "unknown topic \"b\""},
        {"keyword on two topics", {topic("a", {"k"}, "", "x"), topic("b", {"K"}, "", "y")}, "a", "already names"},
        {"no contents topic", {topic("a", {}, "", "x")}, "b", "contents topic"},
        {"text without Shift-JIS form", {topic("a", {}, "", "\xF0\x9F\x98\x80")}, "a", "cannot be converted"},
    };
    // Each source must fail with a message holding the case's words.
    for (const auto& c : cases) {
        HelpSource source;
        source.project.title = "t";
        source.project.contents_id = c.contents;
        source.topics = c.topics;
        try {
            BuildHelp(source, "X.HLP");
            ADD_FAILURE() << c.what;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

}  // namespace
