// The run's options that no program under Wine can show from outside: what the shell is asked
// (Wine does not elevate), and the summary of what was not started.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text.h"
#include "tests/win/support.h"
#include "tolvane/startup/batch.h"

namespace launchlist = tolvane::launchlist;
namespace startup = tolvane::startup;

namespace {

std::wstring OwnProgram() {
    std::wstring path(MAX_PATH, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), MAX_PATH));
    return path;
}

struct Asked {
    std::wstring verb, file;
    bool wantsProcess;
};

// Records what the shell is asked, and refuses the administrator's verb as a user who says No.
class RecordedStarts {
public:
    RecordedStarts() {
        startup::SetShellStarter([this](SHELLEXECUTEINFOW& info) {
            asked.push_back({info.lpVerb, info.lpFile, (info.fMask & SEE_MASK_NOCLOSEPROCESS) != 0});
            return std::wstring(info.lpVerb) == L"runas" ? ERROR_CANCELLED : ERROR_SUCCESS;
        });
    }
    ~RecordedStarts() { startup::SetShellStarter({}); }
    std::vector<Asked> asked;
};

}  // namespace

TEST(RunOptions, AnAdministratorEntryAsksForTheRunasVerbAndARefusalIsNotStarted) {
    const std::wstring program = OwnProgram();
    launchlist::LaunchEntry plain{program, L"", L"plain", launchlist::kNormal, launchlist::kRun};
    launchlist::LaunchEntry admin = plain;
    admin.Argument = L"admin";
    admin.Options.RunAsAdministrator = true;
    launchlist::LaunchEntry waited = admin;
    waited.Options.Wait = launchlist::WaitMode::Exit;
    RecordedStarts starts;
    const std::vector<startup::StartFailure> outcomes = startup::RunEntries({admin, plain, waited}, false, nullptr, L"");
    ASSERT_EQ(starts.asked.size(), 3u);
    EXPECT_EQ(starts.asked[0].verb, L"runas");
    EXPECT_EQ(starts.asked[1].verb, L"open");
    EXPECT_EQ(starts.asked[2].verb, L"runas");
    for (const Asked& asked : starts.asked) EXPECT_EQ(asked.file, program);
    EXPECT_FALSE(starts.asked[0].wantsProcess);
    EXPECT_TRUE(starts.asked[2].wantsProcess) << "a wait needs the process";
    ASSERT_EQ(outcomes.size(), 2u);
    for (const startup::StartFailure& outcome : outcomes) {
        EXPECT_EQ(outcome.kind, startup::StartFailure::Kind::Failed);
        EXPECT_EQ(outcome.reason, L"管理者としての実行が拒否されたため起動しませんでした。");
    }
    EXPECT_EQ(startup::CountFailed(outcomes), 2u);
}

TEST(RunOptions, TheSummaryNamesTheFailedFirstThenTheLeftOut) {
    using Kind = startup::StartFailure::Kind;
    struct Case {
        std::vector<startup::StartFailure> outcomes;
        std::wstring text;
        UINT icon;
    };
    const Case cases[] = {
        {{{L"a", L"r1", Kind::Failed}, {L"b", L"r2", Kind::NotStarted}, {L"c", L"r3", Kind::Failed}},
         L"次の項目を起動できませんでした。\n\na\nr1\n\nc\nr3\n\n次の項目は起動しませんでした。\n\nb\nr2", MB_ICONERROR},
        {{{L"b", L"r2", Kind::NotStarted}}, L"次の項目は起動しませんでした。\n\nb\nr2", MB_ICONINFORMATION},
    };
    for (const Case& c : cases) {
        testsupport::RecordedPrompts prompts;
        startup::ReportStartFailures(c.outcomes, nullptr);
        ASSERT_EQ(prompts.calls.size(), 1u);
        EXPECT_EQ(prompts.calls[0].text, c.text);
        EXPECT_EQ(prompts.calls[0].flags, static_cast<UINT>(MB_OK | c.icon));
    }
    testsupport::RecordedPrompts none;
    startup::ReportStartFailures({}, nullptr);
    EXPECT_TRUE(none.calls.empty());
}

TEST(RunOptions, AWorkingFolderThatIsNotThereFailsTheEntryBeforeTheShellIsAsked) {
    const std::wstring program = OwnProgram();
    const std::wstring folder = program.substr(0, program.find_last_of(L'\\'));
    struct Case {
        std::wstring folder;
        bool started;
    };
    const Case cases[] = {
        {L"", true},
        {folder, true},
        {folder + L"\\no such folder", false},
        {program, false},  // a file is no folder
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.folder));
        RecordedStarts starts;
        const launchlist::LaunchEntry entry{program, c.folder, L"", launchlist::kNormal, launchlist::kRun};
        const std::vector<startup::StartFailure> outcomes = startup::RunEntries({entry}, false, nullptr, L"");
        EXPECT_EQ(starts.asked.size(), c.started ? 1u : 0u);
        if (c.started) {
            EXPECT_TRUE(outcomes.empty());
            continue;
        }
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_EQ(outcomes[0].kind, startup::StartFailure::Kind::Failed);
        EXPECT_EQ(outcomes[0].reason, L"作業フォルダが存在しません。");
    }
}

TEST(SystemMessages, InsertsAreFilledOrLeftOutNeverShownRaw) {
    struct Case {
        const wchar_t* text;
        std::vector<std::wstring> inserts;
        std::wstring shown;
    };
    const Case cases[] = {
        {L"%1 の EXE フォーマットが不正です。", {L"C:\\x.exe"}, L"C:\\x.exe の EXE フォーマットが不正です。"},
        {L"%1 の EXE フォーマットが不正です。", {}, L"の EXE フォーマットが不正です。"},
        {L"The file %1 is not %2.", {L"a"}, L"The file a is not."},
        {L"%2 then %1", {L"one", L"two"}, L"two then one"},
        {L"%1!s! went", {L"it"}, L"it went"},
        {L"100%% sure%0 and not this", {}, L"100% sure"},
        {L"a%nb%tc%.", {}, L"a\r\nb\tc."},
        {L"no inserts", {L"unused"}, L"no inserts"},
        {L"trailing %", {}, L"trailing %"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::FillInserts(c.text, c.inserts), c.shown) << testing::PrintToString(std::wstring(c.text));
    // The system's own text of a refused program.
    const std::wstring filled = platform::DescribeError(ERROR_BAD_EXE_FORMAT, {L"C:\\x\\y.exe"});
    EXPECT_NE(filled.find(L"C:\\x\\y.exe"), std::wstring::npos) << testing::PrintToString(filled);
    EXPECT_EQ(filled.find(L'%'), std::wstring::npos) << testing::PrintToString(filled);
    const std::wstring bare = platform::DescribeError(ERROR_BAD_EXE_FORMAT);
    EXPECT_FALSE(bare.empty());
    EXPECT_EQ(bare.find(L'%'), std::wstring::npos) << testing::PrintToString(bare);
}
