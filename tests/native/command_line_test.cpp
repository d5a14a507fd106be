/*
 * These are the rules a start applies before launching anything. They cover how the command line
 * splits into switches and a list name, how chain marks are written, read and kept to stop a list
 * from starting itself again, and how an entry's path, working folder, show code and document
 * become what is launched. Each test runs a table of inputs through the pure functions and
 * compares the results.
 */
#include <gtest/gtest.h>

#include "tolvane/paths/path_rules.h"
#include "tolvane/startup/command_line_rules.h"
#include "tolvane/startup/launch_rules.h"

namespace paths = tolvane::paths;
namespace startup = tolvane::startup;
using startup::ArgumentText;
using startup::ParseCommandLine;

TEST(CommandLine, ArgumentTextFollowsTheProgramName) {
    // The program name is dropped whether or not it is quoted, along with the blanks after it;
    // nothing after it gives an empty text.
    EXPECT_EQ(ArgumentText(L"\"C:\\Program Files\\T\\TOLVANE.EXE\" -p C:\\a.tvd"), L"-p C:\\a.tvd");
    EXPECT_EQ(ArgumentText(L"TOLVANE.EXE   \"C:\\a b.tvd\""), L"\"C:\\a b.tvd\"");
    EXPECT_EQ(ArgumentText(L"TOLVANE.EXE"), L"");
    EXPECT_EQ(ArgumentText(L"\"C:\\x\\TOLVANE.EXE\""), L"");
    EXPECT_EQ(ArgumentText(L""), L"");
}

TEST(CommandLine, Grammar) {
    struct Case {
        const wchar_t* text;
        bool batch;
        const wchar_t* name;
    };
    // "-p" in either case, then one character that is always skipped; the rest, trimmed, is the
    // name. A name that starts with a quote loses its first and last characters. Example: "-p
    // \"C:\\a.tvd" gives "C:\\a.tv". Without "-p" the whole text is the name, with its quotes
    // stripped.
    const Case cases[] = {
        {L"-p C:\\a.tvd", true, L"C:\\a.tvd"},
        {L"-P C:\\a.tvd", true, L"C:\\a.tvd"},
        {L"  -p C:\\a.tvd  ", true, L"C:\\a.tvd"},
        {L"-p \"C:\\my lists\\a.tvd\"", true, L"C:\\my lists\\a.tvd"},
        {L"-p C:\\my lists\\a.tvd", true, L"C:\\my lists\\a.tvd"},
        {L"-p \"C:\\a.tvd", true, L"C:\\a.tv"},  // the last character goes whatever it is
        {L"-p", true, L""},
        {L"-p ", true, L""},
        {L"-pC:\\a.tvd", true, L":\\a.tvd"},      // the third character is always skipped
        {L"-p  C:\\a.tvd", true, L" C:\\a.tvd"},  // a second blank belongs to the name
        {L"-x C:\\a.tvd", false, L"-x C:\\a.tvd"},
        {L"\"C:\\my lists\\a.tvd\"", false, L"C:\\my lists\\a.tvd"},
        {L"C:\\a.tvd extra", false, L"C:\\a.tvd extra"},
        {L"", false, L""},
        {L"p", false, L"p"},
        {L"\"", false, L""},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const startup::CommandLine parsed = ParseCommandLine(cases[i].text);
        EXPECT_EQ(parsed.batch, cases[i].batch) << "case " << i;
        EXPECT_EQ(parsed.name, cases[i].name) << "case " << i;
        EXPECT_FALSE(parsed.usage) << "case " << i;
        EXPECT_FALSE(parsed.quiet) << "case " << i;
    }
}

TEST(CommandLine, QuietSwitchBeforeOrAfterTheBatchSwitch) {
    struct Case {
        const wchar_t* text;
        bool batch, quiet;
        const wchar_t* name;
    };
    // "-q" or "/q", in either case, counts only as its own word before the name, on either side of
    // "-p". After the name it is part of the name, and without "-p" the whole text stays the name
    // and quiet is false.
    const Case cases[] = {
        {L"-q -p C:\\a.tvd", true, true, L"C:\\a.tvd"},
        {L"/Q   -P \"C:\\my lists\\a.tvd\"", true, true, L"C:\\my lists\\a.tvd"},
        {L"-p -q C:\\a.tvd", true, true, L"C:\\a.tvd"},
        {L"-p /q \"C:\\a b.tvd\"", true, true, L"C:\\a b.tvd"},
        {L"-p -q", true, true, L""},
        {L"-q -p", true, true, L""},
        {L"-p -q  C:\\a.tvd", true, true, L" C:\\a.tvd"},  // one blank after it, as after "-p"
        {L"-p C:\\a.tvd -q", true, false, L"C:\\a.tvd -q"},  // after the name it is the name's
        {L"-p -quiet.tvd", true, false, L"-quiet.tvd"},
        {L"-qp C:\\a.tvd", false, false, L"-qp C:\\a.tvd"},
        {L"-q C:\\a.tvd", false, false, L"-q C:\\a.tvd"},  // quiet means nothing without a run
        {L"-q", false, false, L"-q"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        const startup::CommandLine parsed = ParseCommandLine(c.text);
        EXPECT_EQ(parsed.batch, c.batch);
        EXPECT_EQ(parsed.quiet, c.quiet);
        EXPECT_EQ(parsed.name, c.name);
        EXPECT_FALSE(parsed.usage);
    }
}

TEST(CommandLine, UsageIsAskedByTheSwitchAlone) {
    // The switch is asked only when it is the whole text after trimming. Anything more, such as a
    // name after it or the "-p" switch, turns it into ordinary text.
    for (const wchar_t* text : {L"/?", L"-?", L"-h", L"-H", L" /h ", L"/H"}) {
        const startup::CommandLine parsed = ParseCommandLine(text);
        EXPECT_TRUE(parsed.usage) << testing::PrintToString(std::wstring(text));
        EXPECT_FALSE(parsed.batch);
        EXPECT_EQ(parsed.name, L"");
    }
    for (const wchar_t* text : {L"/? x", L"-help", L"-h.tvd", L"-p /?", L"?"})
        EXPECT_FALSE(ParseCommandLine(text).usage) << testing::PrintToString(std::wstring(text));
}

namespace {

// One second as ten million units, the unit the marks' times are counted in.
constexpr unsigned long long kSecond = 10'000'000;
// A run's mark as a chain holds it, for the checks below.
const startup::ChainMark kRunA{L"C:\\Lists\\a.tvd", L"1a.2b.1", 1000 * kSecond};

// Only the run named "live" counts as still running.
bool AliveRuns(const std::wstring& run) { return run == L"live"; }

// A bare path: empty run, time 0.
startup::ChainMark Bare(const wchar_t* path) { return {path, L"", 0}; }

}  // namespace

TEST(CommandLine, ChainMarksReadAsTheyAreWritten) {
    const std::vector<startup::ChainMark> marks = {
        kRunA, {L"D:\\b c.tvd", L"live", 0}, {L"\\\\server\\share\\x.tvd", L"9.9.9", 0xffffffffffffffffull}};
    const std::wstring text = startup::FormatChain(marks);
    // A mark is written as path*run*time with the time in lowercase hex, and marks are joined by
    // "|".
    EXPECT_EQ(text.substr(0, text.find(L'|')), L"C:\\Lists\\a.tvd*1a.2b.1*2540be400");
    EXPECT_EQ(startup::ParseChain(text), marks);
    // Older versions wrote bare paths; what is not a mark reads as a bare path, never as a run.
    const std::pair<const wchar_t*, std::vector<startup::ChainMark>> cases[] = {
        {L"", {}},
        {L"C:\\a.tvd|D:\\b.tvd", {Bare(L"C:\\a.tvd"), Bare(L"D:\\b.tvd")}},
        {L"C:\\a.tvd||", {Bare(L"C:\\a.tvd")}},
        {L"C:\\a.tvd*r*xyz", {Bare(L"C:\\a.tvd*r*xyz")}},
        {L"C:\\a.tvd**10", {Bare(L"C:\\a.tvd**10")}},
        {L"*r*10", {Bare(L"*r*10")}},
        {L"C:\\a.tvd*r*", {Bare(L"C:\\a.tvd*r*")}},
        {L"C:\\a.tvd*r*10", {{L"C:\\a.tvd", L"r", 16}}},
    };
    for (const auto& [chain, expected] : cases)
        EXPECT_EQ(startup::ParseChain(chain), expected) << testing::PrintToString(std::wstring(chain));
}

// The list must match a mark's path as a whole, in any case. A mark holds if it is bare or its run
// is alive, or if the list was created before startedAt + kChainGrace, including before the start
// itself. Example: 14 s after holds, but exactly kChainGrace after does not.
TEST(CommandLine, AMarkStopsItsListWhileItsRunRunsOrWithinTheGraceOfItsLatestStart) {
    const std::wstring chain = startup::FormatChain({Bare(L"D:\\old.tvd"), kRunA, {L"E:\\live.tvd", L"live", 0}});
    const unsigned long long started = kRunA.startedAt;
    struct Case {
        const wchar_t* list;
        unsigned long long createdAt;
        bool held;
    };
    const Case cases[] = {
        // Started by the run's start itself, or a script it started a moment later.
        {L"C:\\Lists\\a.tvd", started, true},
        {L"c:\\lists\\A.TVD", started + 14 * kSecond, true},
        {L"C:\\Lists\\a.tvd", started - kSecond, true},  // the clock was set back
        // A program the ended run started, asked a while later.
        {L"C:\\Lists\\a.tvd", started + startup::kChainGrace, false},
        {L"C:\\Lists\\a.tvd", started + 60 * kSecond, false},
        // A run still running holds however long ago it started; a bare path always.
        {L"E:\\live.tvd", started + 3600 * kSecond, true},
        {L"D:\\old.tvd", started + 3600 * kSecond, true},
        {L"C:\\Lists\\a.tv", started, false},
        {L"C:\\Lists", started, false},
        {L"", started, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(startup::ChainHolds(chain, c.list, AliveRuns, c.createdAt), c.held)
            << testing::PrintToString(std::wstring(c.list)) << " " << (c.createdAt - started) / kSecond;
}

TEST(CommandLine, TheOwnMarkAlwaysGoesInAndStaleMarksGo) {
    const startup::ChainMark own{L"F:\\own.tvd", L"own", 5000 * kSecond};
    const startup::ChainMark live{L"E:\\live.tvd", L"live", 0};
    const startup::ChainMark recent{L"G:\\recent.tvd", L"gone", own.startedAt - kSecond};
    const startup::ChainMark stale{L"H:\\stale.tvd", L"gone", own.startedAt - startup::kChainGrace};
    const startup::ChainMark earlierOwn{L"f:\\OWN.tvd", L"live", 0};
    // Marks of ended runs that started at least kChainGrace before the own start go, recent ones
    // stay, and so do live ones. An earlier mark for the same list goes even when its run is
    // alive. The own mark is always added last.
    EXPECT_EQ(startup::ChainWith(startup::FormatChain({live, stale, recent, earlierOwn}), own, AliveRuns, own.startedAt, 32767),
              startup::FormatChain({live, recent, own}));
    EXPECT_EQ(startup::ChainWith(L"", own, AliveRuns, own.startedAt, 32767), startup::FormatChain({own}));

    // An inherited text that leaves no room: the oldest marks give way, the nearest stay.
    const std::wstring ownText = startup::FormatChain({own});
    // ownText is 24 characters ("F:\\own.tvd*own*ba43b7400"). 32700+1+24=32725 fits the limit of
    // 32767, while 32760+1+24=32785 does not, so that piece is dropped whole.
    const std::wstring fits(32700, L'x'), tooLong(32760, L'x');
    struct Case {
        std::wstring inherited;
        std::wstring expected;
    };
    // Pieces give way from the left until the own mark fits. The last case fills exactly 32767, so
    // the limit is inclusive, and the live mark still goes to make room.
    const Case cases[] = {
        {fits, fits + L"|" + ownText},
        {tooLong, ownText},
        {tooLong + L"|C:\\near.tvd", L"C:\\near.tvd|" + ownText},
        {startup::FormatChain({live}) + L"|" + std::wstring(32767 - ownText.size() - 1, L'y'),
         std::wstring(32767 - ownText.size() - 1, L'y') + L"|" + ownText},
    };
    for (const Case& c : cases) {
        const std::wstring chain = startup::ChainWith(c.inherited, own, AliveRuns, own.startedAt, 32767);
        EXPECT_LE(chain.size(), 32767u);
        EXPECT_TRUE(chain == c.expected) << "inherited " << c.inherited.size() << ", passed on " << chain.size();
        // Whatever was dropped, the result still stops the own list at the own start time.
        EXPECT_TRUE(startup::ChainHolds(chain, own.listPath, AliveRuns, own.startedAt));
    }
}

TEST(LaunchRules, ShowCommandsAndDocumentParameters) {
    // The codes map to the show commands 5, 3 and 7 (SW_SHOW, SW_SHOWMAXIMIZED and
    // SW_SHOWMINNOACTIVE). Any other code gives none.
    EXPECT_EQ(startup::ShowCommandForCode(0), 5);
    EXPECT_EQ(startup::ShowCommandForCode(1), 3);
    EXPECT_EQ(startup::ShowCommandForCode(2), 7);
    EXPECT_FALSE(startup::ShowCommandForCode(3));
    EXPECT_FALSE(startup::ShowCommandForCode(255));
    // The document comes after the arguments and a blank, and is quoted when it holds a blank.
    EXPECT_EQ(startup::DocumentParameters(L"C:\\a.txt", L""), L"C:\\a.txt");
    EXPECT_EQ(startup::DocumentParameters(L"C:\\a.txt", L"/p"), L"/p C:\\a.txt");
    EXPECT_EQ(startup::DocumentParameters(L"C:\\My Documents\\a.txt", L""), L"\"C:\\My Documents\\a.txt\"");
    EXPECT_EQ(startup::DocumentParameters(L"C:\\My Documents\\a.txt", L"-x y"), L"-x y \"C:\\My Documents\\a.txt\"");
}

TEST(LaunchRules, ProgramFilesByTheirExtension) {
    // Only the last extension counts, in any case, and only ".exe" or ".com"; a dot in a folder
    // name does not count.
    const std::pair<const wchar_t*, bool> cases[] = {
        {L"C:\\x\\app.exe", true}, {L"C:\\x\\APP.EXE", true}, {L"run.Com", true},
        {L"C:\\x\\doc.txt", false}, {L"C:\\x.exe\\doc", false}, {L"C:\\x\\app.exe.lnk", false},
        {L"C:\\x\\exe", false},    {L"", false},                 {L"C:\\x\\app.exes", false},
    };
    for (const auto& [path, program] : cases)
        EXPECT_EQ(paths::IsProgramFile(path), program) << testing::PrintToString(std::wstring(path));
}

TEST(LaunchRules, KindsOfEntryText) {
    struct Case {
        const wchar_t* text;
        bool url, wildcards, bare;
    };
    // A URL needs a scheme of two or more characters that starts with a letter and holds no "_",
    // followed by ":", so a drive letter is not taken for one. A bare name holds no separator and
    // no drive. "?" counts as a wildcard except in the "\\\\?\\" prefix.
    const Case cases[] = {
        {L"https://example.com/a?b=c*", true, true, false},  // a URL is told first, whatever it holds
        {L"mailto:someone@example.com", true, false, false},
        {L"ms-settings:display", true, false, false},
        {L"tv+x.1:/go", true, false, false},
        {L"C:\\x\\app.exe", false, false, false},
        {L"C:app.exe", false, false, false},  // a drive letter, not a scheme
        {L"c:/x/app.exe", false, false, false},
        {L"1a:x", false, false, false},        // a scheme starts with a letter
        {L"a_b:x", false, false, false},       // and holds no "_"
        {L":x", false, false, false},
        {L"notepad.exe", false, false, true},
        {L"sub\\app.exe", false, false, false},
        {L"sub/app.exe", false, false, false},
        {L"C:\\x\\*.exe", false, true, false},
        {L"app?.exe", false, true, true},
        {L"\\\\?\\C:\\x\\app.exe", false, false, false},  // the prefix's "?" is no wildcard
        {L"\\\\?\\C:\\x\\a*.exe", false, true, false},
        {L"", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        EXPECT_EQ(startup::IsUrl(c.text), c.url);
        // A URL's wildcard value is not checked, because the URL is told apart first.
        if (!c.url) {
            EXPECT_EQ(paths::HoldsWildcards(c.text), c.wildcards);
        }
        EXPECT_EQ(paths::IsBareName(c.text), c.bare);
    }
}

TEST(LaunchRules, PathFromListFolder) {
    struct Case {
        const wchar_t* path;
        const wchar_t* listFolder;
        const wchar_t* result;
    };
    // A relative path is joined to the list folder, with a backslash added when the folder lacks
    // one. A path starting with a slash or backslash takes only the folder's root: its drive, its
    // share, or the drive or share after "\\\\?\\". A path that is already whole, a drive-relative
    // path, an empty folder or an empty path is left as it is.
    const Case cases[] = {
        {L"app.exe", L"E:\\stick\\", L"E:\\stick\\app.exe"},
        {L"tools\\app.exe", L"E:\\stick\\", L"E:\\stick\\tools\\app.exe"},
        {L"..\\app.exe", L"E:\\stick\\lists\\", L"E:\\stick\\lists\\..\\app.exe"},  // made whole later
        {L"tools/app.exe", L"E:\\stick", L"E:\\stick\\tools/app.exe"},
        {L"\\tools\\app.exe", L"E:\\stick\\", L"E:\\tools\\app.exe"},
        {L"/tools/app.exe", L"E:\\stick\\", L"E:/tools/app.exe"},
        {L"\\tools\\app.exe", L"\\\\server\\share\\lists\\", L"\\\\server\\share\\tools\\app.exe"},
        {L"\\tools\\app.exe", L"\\\\?\\E:\\stick\\", L"\\\\?\\E:\\tools\\app.exe"},
        {L"\\tools\\app.exe", L"\\\\?\\UNC\\server\\share\\x\\", L"\\\\?\\UNC\\server\\share\\tools\\app.exe"},
        {L"C:\\x\\app.exe", L"E:\\stick\\", L"C:\\x\\app.exe"},
        {L"c:/x/app.exe", L"E:\\stick\\", L"c:/x/app.exe"},
        {L"\\\\server\\share\\app.exe", L"E:\\stick\\", L"\\\\server\\share\\app.exe"},
        {L"C:app.exe", L"E:\\stick\\", L"C:app.exe"},
        {L"app.exe", L"", L"app.exe"},
        {L"\\tools\\app.exe", L"", L"\\tools\\app.exe"},
        {L"", L"E:\\stick\\", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.path) + L" in " + c.listFolder));
        EXPECT_EQ(paths::PathFromListFolder(c.path, c.listFolder), c.result);
    }
}

// The same reading serves the batch run and the editor's check for missing entries.
TEST(LaunchRules, TargetOfEntry) {
    using Kind = startup::EntryTarget::Kind;
    struct Case {
        const wchar_t* path;
        const wchar_t* folder;
        Kind kind;
        const wchar_t* targetPath;
        bool bare;
        const wchar_t* targetFolder;
    };
    const wchar_t* list = L"E:\\stick\\";
    // A URL is recognised first, then wildcards, then a path, and an empty path gives None.
    // bareName marks only a bare name, even after it has been joined to the list folder. The
    // working folder is resolved the same way as the path, except that an empty one stays empty.
    const Case cases[] = {
        {L"app.exe", L"", Kind::Path, L"E:\\stick\\app.exe", true, L""},
        {L"tools\\app.exe", L"work", Kind::Path, L"E:\\stick\\tools\\app.exe", false, L"E:\\stick\\work"},
        {L"C:\\x\\app.exe", L"\\data", Kind::Path, L"C:\\x\\app.exe", false, L"E:\\data"},
        {L"C:\\x", L"D:\\w", Kind::Path, L"C:\\x", false, L"D:\\w"},
        // A URL goes as typed; its working folder is still the list's.
        {L"https://example.com/a?b", L"w", Kind::Url, L"https://example.com/a?b", false, L"E:\\stick\\w"},
        {L"x\\*.exe", L"", Kind::Wildcards, L"x\\*.exe", false, L""},
        {L"", L"w", Kind::None, L"", false, L"E:\\stick\\w"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.path) + L" | " + c.folder));
        const startup::EntryTarget target = startup::TargetOfEntry(c.path, c.folder, list);
        EXPECT_EQ(target.kind, c.kind);
        EXPECT_EQ(target.path, c.targetPath);
        EXPECT_EQ(target.bareName, c.bare);
        EXPECT_EQ(target.folder, c.targetFolder);
    }
    // Without a list folder a relative path stays as it is (made whole against the current one).
    EXPECT_EQ(startup::TargetOfEntry(L"app.exe", L"w", L"").path, L"app.exe");
    EXPECT_EQ(startup::TargetOfEntry(L"app.exe", L"w", L"").folder, L"w");
}

TEST(LaunchRules, ProgramOfCommand) {
    const std::wstring file = L"C:\\long\\app.exe";
    struct Case {
        const wchar_t* command;
        std::wstring program;
    };
    // A quoted program runs to the closing quote, or to the end when the quote is not closed. An
    // unquoted one runs to the first ".exe" that is followed by a blank or the end, in any case,
    // and otherwise to the first blank. "%1" or "%L" in the program's place stands for the file.
    const Case cases[] = {
        {L"\"C:\\Program Files\\Ed\\ed.exe\" \"%1\"", L"C:\\Program Files\\Ed\\ed.exe"},
        {L"  \"C:\\ed.exe\"", L"C:\\ed.exe"},
        {L"\"C:\\ed.exe", L"C:\\ed.exe"},  // an unclosed quote ends with the command
        {L"C:\\Program Files\\Ed\\ed.exe /o %1", L"C:\\Program Files\\Ed\\ed.exe"},
        {L"C:\\Program Files\\Ed\\ED.EXE", L"C:\\Program Files\\Ed\\ED.EXE"},
        {L"C:\\tools\\ed.exe.bak.exe %1", L"C:\\tools\\ed.exe.bak.exe"},  // ".exe" then a blank
        {L"rundll32 x.dll,Open %1", L"rundll32"},
        {L"\"%1\" %*", file},
        {L"%1 %*", file},
        {L"\"%L\"", file},
        {L"", L""},
        {L"   ", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.command)));
        EXPECT_EQ(startup::ProgramOfCommand(c.command, file), c.program);
    }
}
