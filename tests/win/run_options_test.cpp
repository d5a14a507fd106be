// The run's options that no program under Wine can show from outside: what the shell is asked
// (Wine does not elevate), and the summary of what was not started.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/prompts.h"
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
        // Left out by the options or by Cancel: one section, in the run's order.
        {{{L"b", L"r2", Kind::Cancelled}, {L"a", L"r1", Kind::Failed}, {L"c", L"r3", Kind::NotStarted}},
         L"次の項目を起動できませんでした。\n\na\nr1\n\n次の項目は起動しませんでした。\n\nb\nr2\n\nc\nr3", MB_ICONERROR},
    };
    for (const Case& c : cases) {
        testsupport::RecordedPrompts prompts;
        startup::ReportStartFailures(c.outcomes, nullptr);
        ASSERT_EQ(prompts.calls.size(), 1u);
        EXPECT_EQ(prompts.calls[0].text, c.text);
        // In front of what the run started, which may be maximised or hold the foreground.
        EXPECT_EQ(prompts.calls[0].flags, static_cast<UINT>(MB_OK | c.icon | MB_SETFOREGROUND | MB_TOPMOST));
    }
    testsupport::RecordedPrompts none;
    startup::ReportStartFailures({}, nullptr);
    EXPECT_TRUE(none.calls.empty());
}

TEST(RunOptions, OnlyTheUsersCancelMakesACancelledRunAndOnlyFailuresCount) {
    using Kind = startup::StartFailure::Kind;
    struct Case {
        std::vector<startup::StartFailure> outcomes;
        size_t failed;
        bool cancelled;
    };
    const Case cases[] = {
        {{}, 0, false},
        {{{L"a", L"", Kind::NotStarted}}, 0, false},  // skipped as its options asked
        {{{L"a", L"", Kind::Failed}, {L"b", L"", Kind::NotStarted}, {L"c", L"", Kind::Failed}}, 2, false},
        {{{L"a", L"", Kind::Failed}, {L"b", L"", Kind::Cancelled}}, 1, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(startup::CountFailed(c.outcomes), c.failed);
        EXPECT_EQ(startup::RunWasCancelled(c.outcomes), c.cancelled);
    }
}

TEST(RunOptions, AQuietRunShowsNoBoxAndTakesEachBoxsDefaultButton) {
    const std::pair<UINT, int> cases[] = {
        {MB_OK | MB_ICONERROR, IDOK},
        {MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON1, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_RETRYCANCEL, IDRETRY},
    };
    testsupport::RecordedPrompts prompts;
    platform::SetMessagesQuiet(true);
    for (const auto& [flags, button] : cases)
        EXPECT_EQ(platform::ShowMessage(nullptr, L"text", L"title", flags), button) << std::hex << flags;
    startup::ReportStartFailures({{L"a", L"r1", startup::StartFailure::Kind::Failed}}, nullptr);
    platform::SetMessagesQuiet(false);
    EXPECT_TRUE(prompts.calls.empty());
    platform::ShowMessage(nullptr, L"text", L"title", MB_OK);
    EXPECT_EQ(prompts.calls.size(), 1u) << "boxes come back after the quiet run";
}
