#include <gtest/gtest.h>

#include "tolvane/startup/command_line_rules.h"
#include "tolvane/startup/launch_rules.h"

namespace startup = tolvane::startup;
using startup::ArgumentText;
using startup::ParseCommandLine;

TEST(CommandLine, ArgumentTextFollowsTheProgramName) {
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
    }
}

TEST(CommandLine, UsageIsAskedByTheSwitchAlone) {
    for (const wchar_t* text : {L"/?", L"-?", L"-h", L"-H", L" /h ", L"/H"}) {
        const startup::CommandLine parsed = ParseCommandLine(text);
        EXPECT_TRUE(parsed.usage) << testing::PrintToString(std::wstring(text));
        EXPECT_FALSE(parsed.batch);
        EXPECT_EQ(parsed.name, L"");
    }
    for (const wchar_t* text : {L"/? x", L"-help", L"-h.tvd", L"-p /?", L"?"})
        EXPECT_FALSE(ParseCommandLine(text).usage) << testing::PrintToString(std::wstring(text));
}

TEST(CommandLine, ChainOfRunningLists) {
    EXPECT_FALSE(startup::ChainHolds(L"", L"C:\\a.tvd"));
    const std::wstring one = startup::ChainWith(L"", L"C:\\Lists\\a.tvd");
    EXPECT_EQ(one, L"C:\\Lists\\a.tvd");
    const std::wstring two = startup::ChainWith(one, L"D:\\b.tvd");
    EXPECT_EQ(two, L"C:\\Lists\\a.tvd|D:\\b.tvd");
    const std::pair<const wchar_t*, bool> cases[] = {
        {L"C:\\Lists\\a.tvd", true}, {L"c:\\lists\\A.TVD", true}, {L"D:\\b.tvd", true},
        {L"C:\\Lists\\a.tv", false}, {L"C:\\Lists", false},        {L"", false},
        {L"a.tvd|D:\\b.tvd", false},
    };
    for (const auto& [path, held] : cases) EXPECT_EQ(startup::ChainHolds(two, path), held) << testing::PrintToString(std::wstring(path));
}

TEST(LaunchRules, ShowCommandsAndDocumentParameters) {
    EXPECT_EQ(startup::ShowCommandForCode(0), 5);
    EXPECT_EQ(startup::ShowCommandForCode(1), 3);
    EXPECT_EQ(startup::ShowCommandForCode(2), 7);
    EXPECT_FALSE(startup::ShowCommandForCode(3));
    EXPECT_FALSE(startup::ShowCommandForCode(255));
    EXPECT_EQ(startup::DocumentParameters(L"C:\\a.txt", L""), L"C:\\a.txt");
    EXPECT_EQ(startup::DocumentParameters(L"C:\\a.txt", L"/p"), L"/p C:\\a.txt");
    EXPECT_EQ(startup::DocumentParameters(L"C:\\My Documents\\a.txt", L""), L"\"C:\\My Documents\\a.txt\"");
    EXPECT_EQ(startup::DocumentParameters(L"C:\\My Documents\\a.txt", L"-x y"), L"-x y \"C:\\My Documents\\a.txt\"");
}
