// The run's options that no program under Wine can show from outside: what the shell is asked
// (Wine does not elevate), and the summary of what was not started.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/prompts.h"
#include "platform/unique.h"
#include "platform/text.h"
#include "tests/win/support.h"
#include "tolvane/startup/batch.h"
#include "tolvane/startup/entry_start.h"
#include "tolvane/window/frm_main.h"
#include "tolvane/window/run_commands.h"

namespace launchlist = tolvane::launchlist;
namespace startup = tolvane::startup;

namespace {

std::wstring OwnProgram() {
    std::wstring path(MAX_PATH, L'\0');
    // The string is cut to the length the call returns, which leaves the running test program's
    // path.
    path.resize(GetModuleFileNameW(nullptr, path.data(), MAX_PATH));
    return path;
}

// One request to the shell: the verb, the file, and whether SEE_MASK_NOCLOSEPROCESS asked for the
// started process's handle back.
struct Asked {
    std::wstring verb, file;
    bool wantsProcess;
};

// Records what the shell is asked, and refuses the administrator's verb as a user who says No.
class RecordedStarts {
public:
    // Replaces the shell call for as long as the object lives, and the destructor puts back an
    // empty starter. The lambda holds this, so the object must not move while the starter is
    // installed. "runas" gets ERROR_CANCELLED, the code ShellExecuteEx gives when a user declines
    // elevation; every other verb gets ERROR_SUCCESS.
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
    // admin and waited ask for administrator rights and plain does not. The shell is asked once
    // per entry, in list order. Only the two refused entries give an outcome; plain, started,
    // gives none.
    const std::wstring program = OwnProgram();
    launchlist::LaunchEntry plain{program, L"", L"plain", launchlist::kNormal, launchlist::kRun};
    launchlist::LaunchEntry admin = plain;
    admin.Argument = L"admin";
    admin.Options.RunAsAdministrator = true;
    launchlist::LaunchEntry waited = admin;
    waited.Options.Wait = launchlist::WaitMode::Exit;
    RecordedStarts starts;
    const std::vector<startup::EntryOutcome> outcomes = startup::RunEntries({admin, plain, waited}, nullptr, L"");
    ASSERT_EQ(starts.asked.size(), 3u);
    EXPECT_EQ(starts.asked[0].verb, L"runas");
    EXPECT_EQ(starts.asked[1].verb, L"open");
    EXPECT_EQ(starts.asked[2].verb, L"runas");
    for (const Asked& asked : starts.asked) EXPECT_EQ(asked.file, program);
    EXPECT_FALSE(starts.asked[0].wantsProcess);
    EXPECT_TRUE(starts.asked[2].wantsProcess) << "a wait needs the process";
    ASSERT_EQ(outcomes.size(), 2u);
    for (const startup::EntryOutcome& outcome : outcomes) {
        EXPECT_EQ(outcome.kind, startup::EntryOutcome::Kind::Failed);
        EXPECT_EQ(outcome.reason, L"管理者としての実行が拒否されたため起動しませんでした。");
    }
    EXPECT_EQ(startup::CountFailed(outcomes), 2u);
}

TEST(RunOptions, TheSummaryNamesTheFailedFirstThenTheLeftOut) {
    using Kind = startup::EntryOutcome::Kind;
    // Failed entries are listed under the first heading. NotStarted and Cancelled entries follow
    // together under the second heading, each section in run order. Any failure gives
    // MB_ICONERROR, and otherwise the box shows MB_ICONINFORMATION.
    struct Case {
        std::vector<startup::EntryOutcome> outcomes;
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
        // Boxes opened while prompts lives are recorded and not shown.
        testsupport::RecordedPrompts prompts;
        startup::ReportEntriesNotStarted(c.outcomes, nullptr);
        ASSERT_EQ(prompts.boxes.size(), 1u);
        EXPECT_EQ(prompts.boxes[0].text, c.text);
        // In front of what the run started, which may be maximised or hold the foreground.
        EXPECT_EQ(prompts.boxes[0].flags, static_cast<UINT>(MB_OK | c.icon | MB_SETFOREGROUND | MB_TOPMOST));
    }
    testsupport::RecordedPrompts none;
    // An empty outcome list opens no box at all.
    startup::ReportEntriesNotStarted({}, nullptr);
    EXPECT_TRUE(none.boxes.empty());
}

TEST(RunOptions, OnlyTheUsersCancelMakesACancelledRunAndOnlyFailuresCount) {
    using Kind = startup::EntryOutcome::Kind;
    // Only Failed outcomes count. In these cases a run is cancelled exactly when some outcome is
    // Cancelled, whatever else failed beside it.
    struct Case {
        std::vector<startup::EntryOutcome> outcomes;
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
    // In quiet mode ShowMessage returns at once with the default button. MB_DEFBUTTON1 to 3 pick
    // the first to third button of the set, and with no default flag the first is taken. So
    // MB_RETRYCANCEL gives IDRETRY, and MB_OKCANCEL with MB_DEFBUTTON2 gives IDCANCEL.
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
    // std::hex makes a failing case print its flags in hexadecimal.
    for (const auto& [flags, button] : cases)
        EXPECT_EQ(platform::ShowMessage(nullptr, L"text", L"title", flags), button) << std::hex << flags;
    startup::ReportEntriesNotStarted({{L"a", L"r1", startup::EntryOutcome::Kind::Failed}}, nullptr);
    // Quiet mode stays on until it is switched off, so it is switched off before the checks. The
    // box after that shows boxes work again.
    platform::SetMessagesQuiet(false);
    EXPECT_TRUE(prompts.boxes.empty());
    platform::ShowMessage(nullptr, L"text", L"title", MB_OK);
    EXPECT_EQ(prompts.boxes.size(), 1u) << "boxes come back after the quiet run";
}

namespace {

// The editor's runs with the probe standing in for the program they start.
class EditorRun : public testsupport::ListTest {
protected:
    // The probe sits beside the test program. The log name carries the process id, so test
    // programs running side by side don't share a log. TOLVANE_PROBE_LOG tells the probe where to
    // write its record, and SetRunProgram makes the editor start the probe.
    void SetUp() override {
        ListTest::SetUp();
        const std::wstring own = OwnProgram();
        probe_ = own.substr(0, own.find_last_of(L'\\') + 1) + L"PROBE.EXE";
        wchar_t temp[MAX_PATH] = L"";
        GetTempPathW(MAX_PATH, temp);
        log_ = std::wstring(temp) + L"tolvane editor run " + std::to_wstring(GetCurrentProcessId()) + L".log";
        SetEnvironmentVariableW(L"TOLVANE_PROBE_LOG", log_.c_str());
        tolvane::window::SetRunProgram(probe_);
    }
    void TearDown() override {
        // Undoes SetUp and also clears TOLVANE_PROBE_EXIT, which the tests set per case.
        tolvane::window::SetRunProgram({});
        SetEnvironmentVariableW(L"TOLVANE_PROBE_LOG", nullptr);
        SetEnvironmentVariableW(L"TOLVANE_PROBE_EXIT", nullptr);
        DeleteFileW(log_.c_str());
        ListTest::TearDown();
    }
    // The command line the probe was started with, up to the first tab of its record.
    std::wstring StartedWith() const {
        // Empty when no log exists, which is the case when the probe never ran. Only the first
        // read, up to 4096 bytes, is used. Each byte is widened to one wchar_t, so only ASCII text
        // comes through unchanged.
        platform::UniqueFile file(CreateFileW(log_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
        if (!file) return {};
        char bytes[4096];
        DWORD read = 0;
        ReadFile(file.get(), bytes, sizeof bytes, &read, nullptr);
        const std::string line(bytes, read);
        return std::wstring(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(line.find('\t')));
    }
    std::wstring probe_, log_;
};

}  // namespace

TEST_F(EditorRun, TheRunIsAProcessOfItsOwnOnACopyAndACrashedOneIsReported) {
    // The probe is told which exit code to end with, and the run starts it as a separate process
    // with -p and the path of a copy of the list. The checks just after mnuFileRun_Click expect
    // the probe to have ended by then: the copy must be gone and the window enabled again. Codes
    // 0, 2 and 32770 bring no box from the editor. The two 0xC codes each bring one error box
    // quoting the code in hexadecimal.
    Load({{L"C:\\TVNOWHERE\\A.EXE", L"", L"", launchlist::kNormal, launchlist::kRun}});
    const struct {
        DWORD exitCode;
        const wchar_t* reported;  // in the editor's message; nullptr for none
    } cases[] = {
        {0, nullptr},
        {2, nullptr},      // the run showed its own summary
        {32770, nullptr},  // cancelled
        {0xC0000005, L"0xC0000005"},
        {0xC00000FD, L"0xC00000FD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exitCode);
        // The log is deleted first so that StartedWith reads only this case's record.
        DeleteFileW(log_.c_str());
        SetEnvironmentVariableW(L"TOLVANE_PROBE_EXIT", std::to_wstring(c.exitCode).c_str());
        testsupport::RecordedPrompts prompts;
        tolvane::window::mnuFileRun_Click(*form);
        const std::wstring started = StartedWith();
        const std::wstring head = L"\"" + probe_ + L"\" -p ";
        // rfind from position 0 can only match at the start, so this checks that started begins
        // with head.
        ASSERT_EQ(started.rfind(head, 0), 0u) << testing::PrintToString(started);
        const std::wstring copy = started.substr(head.size());
        EXPECT_EQ(GetFileAttributesW(copy.c_str()), INVALID_FILE_ATTRIBUTES) << "the copy goes with the run";
        // kEditorListVariable must not be left in the editor's own environment after the run.
        EXPECT_EQ(GetEnvironmentVariableW(startup::kEditorListVariable, nullptr, 0), 0u) << "only the run had it";
        EXPECT_TRUE(IsWindowEnabled(form->hwnd));
        if (c.reported == nullptr) {
            EXPECT_TRUE(prompts.boxes.empty());
        } else {
            ASSERT_EQ(prompts.boxes.size(), 1u);
            EXPECT_NE(prompts.boxes[0].text.find(c.reported), std::wstring::npos) << testing::PrintToString(prompts.boxes[0].text);
            EXPECT_EQ(prompts.boxes[0].flags & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
        }
    }
    EXPECT_EQ(form->list.Count(), 1u) << "the list stays the editor's";
}

TEST(RunOptions, AWorkingFolderThatIsNotThereFailsTheEntryBeforeTheShellIsAsked) {
    const std::wstring program = OwnProgram();
    // The folder is checked before the shell is asked. An empty folder means none is given and the
    // entry starts, and so does the test program's own folder. A missing folder, or a path that
    // names a file, fails with a reason and no shell request.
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
        const std::vector<startup::EntryOutcome> outcomes = startup::RunEntries({entry}, nullptr, L"");
        EXPECT_EQ(starts.asked.size(), c.started ? 1u : 0u);
        // A started entry gives no outcome, so nothing is left to check for it.
        if (c.started) {
            EXPECT_TRUE(outcomes.empty());
            continue;
        }
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_EQ(outcomes[0].kind, startup::EntryOutcome::Kind::Failed);
        EXPECT_EQ(outcomes[0].reason, L"作業フォルダが存在しません。");
    }
}

TEST(SystemMessages, InsertsAreFilledOrLeftOutNeverShownRaw) {
    struct Case {
        const wchar_t* text;
        std::vector<std::wstring> inserts;
        std::wstring shown;
    };
    // Inserts follow the escapes of system message text, with %1 as the first insert. A missing
    // insert is dropped with one space next to it: "%1 の" loses the space after it, and "is not
    // %2." loses the one before. A !s! format after an insert number is dropped. %% gives %, %0
    // ends the text, %n gives CR LF, %t a tab and %. a dot. A lone % at the end stays, and unused
    // inserts are ignored.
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
    // The system's text for ERROR_BAD_EXE_FORMAT must come back with the path filled in. With or
    // without inserts, no '%' may remain in what is shown.
    EXPECT_NE(filled.find(L"C:\\x\\y.exe"), std::wstring::npos) << testing::PrintToString(filled);
    EXPECT_EQ(filled.find(L'%'), std::wstring::npos) << testing::PrintToString(filled);
    const std::wstring bare = platform::DescribeError(ERROR_BAD_EXE_FORMAT);
    EXPECT_FALSE(bare.empty());
    EXPECT_EQ(bare.find(L'%'), std::wstring::npos) << testing::PrintToString(bare);
}
