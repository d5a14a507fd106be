// Batch runs as a shortcut or the shell starts them: TOLVANE.EXE -p FILE, with the probe as
// the program and as the associated program of a document type the test registers.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <psapi.h>
#include <shlobj.h>

#include <algorithm>

#include "tests/test_files.h"
#include "platform/ansi.h"
#include "platform/registry.h"
#include "platform/unique.h"
#include "tests/e2e/driver.h"
#include "tolvane/launchlist/data_file_codec.h"
#include "tolvane/resources/resource.h"
#include "tolvane_version.h"

namespace launchlist = tolvane::launchlist;
using launchlist::LaunchEntry;

namespace {

// The editor's main window class; finding it tells an editor apart from a batch run, which shows
// only boxes and no main window.
const wchar_t kMainClass[] = L"TolvaneMainWindow";
// The settings node the program under test writes; each test starts and ends with it deleted, so
// no stored setting carries from one test to the next.
const wchar_t kNode[] = L"Software\\VB and VBA Program Settings\\Morvik";
// A document type registered in HKEY_CLASSES_ROOT for the fixture, so that a document entry in a
// list opens with the probe and leaves a record.
const wchar_t kDocExtension[] = L".tvprobe";
const wchar_t kDocClass[] = L"tvprobefile";

// Each test gets its own temporary folder holding a probe copy and its log, plus the document
// type; TearDown removes the registry keys, the log variable, the settings and the folder.
class Batch : public testing::Test {
protected:
    void SetUp() override {
        // Cleared before the run as well as after, so a test starts clean even when an earlier one
        // ended without its TearDown.
        platform::DeleteTree(HKEY_CURRENT_USER, kNode);
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        // The trailing backslash matters: paths are built as folder_ + name, and EndProcessesIn
        // matches started programs by this folder as a prefix of their image path.
        folder_ = std::wstring(temp) + L"tolvane batch " + std::to_wstring(GetCurrentProcessId()) + L"\\";
        // Process ids come back: a folder an earlier test could not remove must not lend its log.
        testfiles::RemoveTree(folder_);
        // Return values are not checked here; a folder that could not be made shows up later as a
        // missing file or a failed start.
        CreateDirectoryW(folder_.c_str(), nullptr);
        CreateDirectoryW((folder_ + L"work").c_str(), nullptr);
        probe_ = folder_ + L"PROBE.EXE";
        // The probes run from this copy inside folder_, so the processes a run started can be
        // found and ended by their folder.
        CopyFileW((e2e::TestFolder() + L"\\PROBE.EXE").c_str(), probe_.c_str(), FALSE);
        log_ = folder_ + L"probe.log";
        // Set in this test process's environment, so TOLVANE inherits it and so do the probes it
        // starts; each test's records therefore go to its own log.
        SetEnvironmentVariableW(L"TOLVANE_PROBE_LOG", log_.c_str());
        RegisterDocumentType();
    }

    void TearDown() override {
        // The document type keys are removed first, then the variable, the settings and finally
        // the folder holding the probe the open command names.
        platform::DeleteTree(HKEY_CLASSES_ROOT, kDocExtension);
        platform::DeleteTree(HKEY_CLASSES_ROOT, kDocClass);
        SetEnvironmentVariableW(L"TOLVANE_PROBE_LOG", nullptr);
        platform::DeleteTree(HKEY_CURRENT_USER, kNode);
        testfiles::RemoveTree(folder_);
    }


    // The open command passes the document as a quoted "%1" after the probe path, so a document
    // shows up as a probe record whose command line ends with that quoted path.
    void RegisterDocumentType() {
        platform::UniqueKey key;
        // CreateKey's status is ignored; the same UniqueKey is handed to CreateKey again for the
        // command key.
        platform::CreateKey(HKEY_CLASSES_ROOT, kDocExtension, key);
        platform::WriteStringValue(key.get(), L"", kDocClass);
        platform::CreateKey(HKEY_CLASSES_ROOT, std::wstring(kDocClass) + L"\\shell\\open\\command", key);
        platform::WriteStringValue(key.get(), L"", L"\"" + probe_ + L"\" \"%1\"");
    }

    // Writes content to folder_ + name, replacing any file there, and returns the full path; a
    // name such as "lists\\list.tvd" needs its subfolder to exist already.
    std::wstring File(const std::wstring& name, const std::string& content = "x") const {
        const std::wstring path = folder_ + name;
        // The handle closes when f goes out of scope before the return, so the file is complete by
        // the time a program opens it.
        platform::UniqueFile f(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        DWORD written;
        WriteFile(f.get(), content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
        return path;
    }

    // A version above the program's makes the reader ask before it reads the rows.
    std::wstring DataFile(const std::wstring& name, const std::vector<LaunchEntry>& rows, bool newer = false,
                          uint16_t firstDelaySeconds = 0) const {
        // The last argument is the list's first delay in seconds; the delay test passes 2 and
        // measures it.
        launchlist::Encoded encoded = launchlist::EncodeDataFile(rows, false, platform::ToAnsi, firstDelaySeconds);
        // Byte 2 is the version character of the header, whose first three bytes Written returns;
        // one above kFormatVersion makes the list newer than the program.
        if (newer) encoded.bytes[2] = static_cast<char>(launchlist::kFormatVersion + 1);
        return File(name, encoded.bytes);
    }

    // Starts TOLVANE with the arguments, answers no box, and waits for its end.
    void RunToEnd(const std::wstring& arguments) {
        // A box left up keeps the program running, so any box makes this wait time out and fails
        // the test.
        e2e::Program tolvane = e2e::Program::Start(L"TOLVANE.EXE", arguments);
        DWORD code = 99;
        // An ASSERT inside this void helper ends only the helper; the calling test goes on with
        // its next step.
        ASSERT_TRUE(tolvane.WaitForExit(e2e::kDefaultTimeoutMs, &code)) << "still running";
        EXPECT_EQ(code, 0u);
    }

    // The whole log is read again on each call; its order is the order in which the probes wrote,
    // not the order of the list.
    std::vector<e2e::ProbeRecord> Records() const { return e2e::ReadProbeLog(log_); }

    std::wstring folder_, probe_, log_;
};

// An ordinal, case-sensitive suffix match, used to find a probe record by the arguments its
// command line ends with.
bool EndsWith(const std::wstring& text, const std::wstring& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The first column of the list view of the main window, as sorted here.
std::vector<std::wstring> ShownPaths(HWND window) {
    // The row texts are sorted here, so comparisons ignore the order in which the editor shows
    // them.
    HWND listView = FindWindowExW(window, nullptr, L"SysListView32", nullptr);
    std::vector<std::wstring> paths;
    for (const auto& row : e2e::ReadListView(listView, 1)) paths.push_back(row[0]);
    std::sort(paths.begin(), paths.end());
    return paths;
}

bool WaitForShownPaths(HWND window, const std::vector<std::wstring>& expected) {
    // Polls every 50 ms up to kDefaultTimeoutMs, then checks once more so that a list that changes
    // right at the deadline still counts.
    for (DWORD waited = 0; waited < e2e::kDefaultTimeoutMs; waited += 50) {
        if (ShownPaths(window) == expected) return true;
        Sleep(50);
    }
    return ShownPaths(window) == expected;
}

// The editor's window once the user has added the row C:\ADDED.EXE to its list of C:\FIRST.EXE;
// nullptr when it did not come to that.
HWND WithAnAddedRow(const e2e::Program& editor) {
    // Waits for the main window first; the text can only be set once the window exists.
    HWND window = e2e::WaitForMainWindow(editor.ProcessId(), kMainClass);
    if (window == nullptr) return nullptr;
    DWORD_PTR ignored = 0;
    // Sent with a 5000 ms limit and SMTO_ABORTIFHUNG, so a hung editor fails this helper instead
    // of hanging the test.
    SendMessageTimeoutW(GetDlgItem(window, IDC_TXT_PRAC_PATH), WM_SETTEXT, 0,
                        reinterpret_cast<LPARAM>(L"C:\\ADDED.EXE"), SMTO_ABORTIFHUNG, 5000, &ignored);
    // Posted, so the addition runs in the editor's own message loop after the path text is already
    // in place.
    e2e::PostCommand(window, IDC_CMD_ADDITION);
    // The window is returned only once both rows show, so the callers start with a list the editor
    // holds as changed.
    return WaitForShownPaths(window, {L"C:\\ADDED.EXE", L"C:\\FIRST.EXE"}) ? window : nullptr;
}

// The first record whose command line ends with tail, or nullptr; the pointer points into records
// and is valid only while that vector lives.
const e2e::ProbeRecord* FindRecord(const std::vector<e2e::ProbeRecord>& records, const std::wstring& tail) {
    auto it = std::find_if(records.begin(), records.end(),
                           [&](const e2e::ProbeRecord& r) { return EndsWith(r.commandLine, tail); });
    return it == records.end() ? nullptr : &*it;
}

}  // namespace

TEST_F(Batch, StartsProgramsAndDocumentsInTheirWindowStates) {
    const std::wstring work = folder_ + L"work";
    const std::wstring docOne = File(L"doc one.tvprobe");
    const std::wstring docTwo = File(L"doc2.tvprobe");
    // Six rows, five marked to run. Four records are expected: the stopped row and the row with
    // the unknown window state 5 start nothing, and RunToEnd's exit code 0 shows that neither
    // counts as a failure.
    const std::wstring list = DataFile(L"list.tvd", {
        {probe_, work, L"a1 a2", launchlist::kNormal, launchlist::kRun},
        {probe_, L"", L"", launchlist::kMaximised, launchlist::kRun},
        {docOne, L"", L"", launchlist::kMinimised, launchlist::kRun},
        {docTwo, work, L"-x", launchlist::kNormal, launchlist::kRun},
        {probe_, L"", L"stopped", launchlist::kNormal, launchlist::kStop},
        {probe_, L"", L"unknown state", 5, launchlist::kRun},
    });
    // The list path is unquoted although folder_ holds blanks; the command line table below shows
    // that an unquoted name with blanks is taken whole.
    RunToEnd(L"-p " + list);
    ASSERT_TRUE(e2e::WaitUntilNoProcessIn(folder_)) << "the started probes end";
    const auto records = Records();
    ASSERT_EQ(records.size(), 4u);

    const e2e::ProbeRecord* withArguments = FindRecord(records, L" a1 a2");
    ASSERT_NE(withArguments, nullptr);
    EXPECT_EQ(withArguments->currentFolder, work);
    // Show commands as the probe receives them: 5 is SW_SHOW for normal, 3 SW_SHOWMAXIMIZED, 7
    // SW_SHOWMINNOACTIVE for minimised.
    EXPECT_EQ(withArguments->showCommand, 5);

    // A command line that ends with the closing quote of the path has nothing after it, so the
    // entry's empty arguments added nothing.
    const e2e::ProbeRecord* bare = FindRecord(records, L"PROBE.EXE\"");
    ASSERT_NE(bare, nullptr) << "a program without arguments receives none";
    // The recorded folder has no trailing backslash and folder_ does, hence the added one.
    EXPECT_EQ(bare->currentFolder + L"\\", folder_) << "an empty working folder gives the file's folder";
    EXPECT_EQ(bare->showCommand, 3);

    // The document arrives through the open command registered by the fixture, as the quoted "%1"
    // after the probe path.
    const e2e::ProbeRecord* document = FindRecord(records, L"\"" + docOne + L"\"");
    ASSERT_NE(document, nullptr) << "a document path with a blank arrives as one quoted parameter";
    EXPECT_EQ(document->showCommand, 7);

    // The entry's own arguments come before the document path in the command line the probe
    // receives.
    const e2e::ProbeRecord* documentWithArguments = FindRecord(records, L"-x \"" + docTwo + L"\"");
    ASSERT_NE(documentWithArguments, nullptr);
    EXPECT_EQ(documentWithArguments->currentFolder, work);
}

TEST_F(Batch, EveryEntryStartsBeforeOneSummaryOfTheFailedAndTheirCountIsTheExitCode) {
    const std::wstring missingOne = folder_ + L"deleted.exe";
    const std::wstring missingTwo = folder_ + L"gone\\also deleted.exe";
    // Rows two and four name files that do not exist; the last row is stopped, so its missing file
    // is never looked at and does not count.
    const std::wstring list = DataFile(L"list.tvd", {
        {probe_, L"", L"first", launchlist::kNormal, launchlist::kRun},
        {missingOne, L"", L"", launchlist::kNormal, launchlist::kRun},
        {probe_, L"", L"third", launchlist::kNormal, launchlist::kRun},
        {missingTwo, L"", L"", launchlist::kNormal, launchlist::kRun},
        {probe_, L"", L"last", launchlist::kNormal, launchlist::kRun},
        {folder_ + L"not run.exe", L"", L"", launchlist::kNormal, launchlist::kStop},
    });
    e2e::Program tolvane = e2e::Program::Start(L"TOLVANE.EXE", L"-p \"" + list + L"\"");
    // The summary box holds the run, so the process is still there when the records are counted.
    auto shown = e2e::WaitForMessageBox(tolvane.ProcessId());
    ASSERT_TRUE(shown);
    // While the box is still up: no start waited for it.
    ASSERT_TRUE(e2e::WaitForProbeRecords(log_, 3));
    ASSERT_TRUE(e2e::WaitUntilNoProcessIn(folder_));
    const auto records = Records();
    // Exactly three: the missing entries start nothing, and none of the run's starts is repeated.
    EXPECT_EQ(records.size(), 3u);
    for (const wchar_t* tail : {L" first", L" third", L" last"}) EXPECT_NE(FindRecord(records, tail), nullptr) << tail;
    EXPECT_EQ(shown->title, L"Tolvane");
    // The summary lists the failures in list order, each as its path and then its reason, with a
    // blank line between them.
    EXPECT_EQ(shown->text, L"次の項目を起動できませんでした。\n\n" + missingOne + L"\nファイルが存在しません。\n\n" +
                               missingTwo + L"\nファイルが存在しません。");
    // OK is the only button and the icon is the error one: the summary asks nothing.
    EXPECT_EQ(e2e::ButtonIds(shown->window), std::vector<int>{IDOK});
    EXPECT_EQ(e2e::MessageBoxIcon(shown->window), e2e::BoxIcon::Error);
    ASSERT_TRUE(e2e::Press(shown->window, IDOK));
    DWORD code = 99;
    ASSERT_TRUE(tolvane.WaitForExit(e2e::kDefaultTimeoutMs, &code));
    EXPECT_EQ(code, 2u) << "the number of entries marked to run that did not start";
}

TEST_F(Batch, AListThatRunsItselfStopsAfterOneLevel) {
    const std::wstring listPath = folder_ + L"self.tvd";
    const std::wstring tolvanePath = e2e::TestFolder() + L"\\TOLVANE.EXE";
    // The second row runs TOLVANE on this same list, so the run starts a second level of itself.
    const std::wstring list = DataFile(L"self.tvd", {
        {probe_, L"", L"ran", launchlist::kNormal, launchlist::kRun},
        {tolvanePath, L"", L"-p \"" + listPath + L"\"", launchlist::kNormal, launchlist::kRun},
    });
    // The first level ends by itself with 0 while the second level waits behind its box.
    e2e::Program tolvane = e2e::Program::Start(L"TOLVANE.EXE", L"-p \"" + list + L"\"");
    DWORD code = 99;
    ASSERT_TRUE(tolvane.WaitForExit(e2e::kDefaultTimeoutMs, &code));
    EXPECT_EQ(code, 0u) << "the second run started; it is the one that refuses";
    // The second run names the list in its summary and runs nothing.
    auto shown = e2e::WaitForMessageBox(0);
    // WaitForMessageBox is given 0 because the second run's process id is not known here; its id
    // is read from the box's window below.
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->text, L"次の項目を起動できませんでした。\n\n" + listPath +
                               L"\nこのデータファイルは呼び出し元で一括起動中のため、もう一度は起動しません。");
    DWORD secondId = 0;
    GetWindowThreadProcessId(shown->window, &secondId);
    // Opened before OK is pressed, so the process can still be waited on and its exit code read
    // after it has ended.
    platform::UniqueHandle second(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, secondId));
    ASSERT_TRUE(second);
    ASSERT_TRUE(e2e::Press(shown->window, IDOK));
    ASSERT_EQ(WaitForSingleObject(second.get(), e2e::kDefaultTimeoutMs), WAIT_OBJECT_0);
    ASSERT_TRUE(GetExitCodeProcess(second.get(), &code));
    EXPECT_EQ(code, 32769u) << "a refused run";
    // Whatever the second run started exists now; this folder holds the programs under test.
    ASSERT_TRUE(e2e::WaitUntilNoProcessIn(e2e::TestFolder() + L"\\")) << "a third level runs";
    // Then every probe from folder_ has ended too, so the record count below is final.
    ASSERT_TRUE(e2e::WaitUntilNoProcessIn(folder_));
    EXPECT_EQ(Records().size(), 1u);
    // No dialog of any process is left, so no third level showed a refusal either.
    EXPECT_TRUE(e2e::FindTopLevelWindows(0, L"#32770").empty()) << "no third level";
}

TEST_F(Batch, UsageBoxForEachSwitch) {
    // The three spellings of the help switch each show the same usage box and exit with 0 after
    // OK.
    for (const wchar_t* arguments : {L"/?", L"-?", L"-h"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(arguments)));
        e2e::Program tolvane = e2e::Program::Start(L"TOLVANE.EXE", arguments);
        auto shown = e2e::WaitForMessageBox(tolvane.ProcessId());
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->title, L"Tolvane");
        // rfind from position 0 is a prefix test: the usage text must begin with its heading.
        EXPECT_EQ(shown->text.rfind(L"使い方:", 0), 0u) << testing::PrintToString(shown->text);
        const std::wstring version = L"\n\nTolvane バージョン " TOLVANE_VERSION_WIDE;
        // std::min keeps substr in range when the text is shorter than the version line; then the
        // whole text is compared and the check fails.
        EXPECT_EQ(shown->text.substr(shown->text.size() - std::min(shown->text.size(), version.size())), version);
        // Each part must appear somewhere in the usage text: both command forms and each exit code
        // the runs end with.
        for (const wchar_t* part : {L"TOLVANE.EXE -p ファイル", L"TOLVANE.EXE -q -p ファイル", L"32768", L"32769",
                                    L"32770    「中止」で実行を中止した", L"「既に実行中のとき」で起動しなかった項目も起動したものとします"})
            EXPECT_NE(shown->text.find(part), std::wstring::npos) << testing::PrintToString(std::wstring(part));
        // Help alone opens no editor window.
        EXPECT_TRUE(e2e::FindTopLevelWindows(tolvane.ProcessId(), kMainClass).empty()) << "no editor";
        ASSERT_TRUE(e2e::Press(shown->window, IDOK));
        DWORD code = 99;
        ASSERT_TRUE(tolvane.WaitForExit(e2e::kDefaultTimeoutMs, &code));
        EXPECT_EQ(code, 0u);
    }
}

TEST_F(Batch, CommandLineTable) {
    const std::wstring list = DataFile(L"my list.tvd", {{probe_, L"", L"ran", launchlist::kNormal, launchlist::kRun}});
    // The prefix of the not-found message; the name follows it exactly as the program read it,
    // which the glued and two-blank cases rely on.
    const std::wstring missing = L"データファイルが見つからないため、何も起動しませんでした。\n";
    struct Case {
        std::wstring arguments;
        size_t starts;
        DWORD exitCode;  // no data file: 32768
        std::wstring message;  // the one box the run shows; empty for none
    };
    // The cases cover quoting, a capital switch, surrounding blanks, a missing name, a folder, a
    // missing file, a glued name, two blanks and the quiet switch in several places.
    const Case cases[] = {
        {L"-p \"" + list + L"\"", 1, 0, L""},
        {L"-P \"" + list + L"\"", 1, 0, L""},
        {L"-p " + list, 1, 0, L""},  // unquoted, with a blank in the name
        {L"   -p " + list + L"   ", 1, 0, L""},
        {L"-p", 0, 32768,
         L"一括起動するデータファイルが指定されていません。\n使い方は TOLVANE.EXE /? で表示されます。"},
        {L"-p " + folder_ + L"work", 0, 32768, missing + folder_ + L"work"},
        {L"-p " + folder_ + L"missing.tvd", 0, 32768, missing + folder_ + L"missing.tvd"},
        {L"-p" + list, 0, 32768, missing + list.substr(1)},  // glued: the first character of the name is dropped
        {L"-p  " + list, 0, 32768, missing + L" " + list},   // two blanks: the name starts with a blank
        // Quiet: no box, the exit code tells.
        {L"-q -p " + folder_ + L"missing.tvd", 0, 32768, L""},
        {L"-p /Q", 0, 32768, L""},
        {L"-p -q \"" + list + L"\"", 1, 0, L""},
        {L"-Q -p " + list, 1, 0, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        // Each case starts with no log and no settings, so Records counts only this case's starts
        // and the version value below is the one this run wrote.
        DeleteFileW(log_.c_str());
        platform::DeleteTree(HKEY_CURRENT_USER, kNode);
        e2e::Program tolvane = e2e::Program::Start(L"TOLVANE.EXE", c.arguments);
        // An empty message means no box at all; a box that did show would hold the process and
        // make the WaitForExit below fail.
        if (!c.message.empty()) {
            const auto shown = e2e::WaitForMessageBox(tolvane.ProcessId());
            ASSERT_TRUE(shown);
            EXPECT_EQ(shown->text, c.message);
            EXPECT_EQ(shown->title, L"Tolvane");
            EXPECT_EQ(e2e::ButtonIds(shown->window), std::vector<int>{IDOK});
            ASSERT_TRUE(e2e::Press(shown->window, IDOK));
        }
        DWORD code = 99;
        ASSERT_TRUE(tolvane.WaitForExit(e2e::kDefaultTimeoutMs, &code)) << "a batch run never stays";
        EXPECT_EQ(code, c.exitCode);
        EXPECT_TRUE(e2e::FindTopLevelWindows(tolvane.ProcessId(), L"#32770").empty());
        ASSERT_TRUE(e2e::WaitUntilNoProcessIn(folder_)) << "what it started ends";
        // The one list has one row, so a case that reads the list starts exactly one probe and
        // every other case starts none.
        EXPECT_EQ(Records().size(), c.starts);
        // Every batch run writes the version.
        platform::UniqueKey data = platform::OpenKey(HKEY_CURRENT_USER, std::wstring(kNode) + L"\\Tolvane\\Data");
        ASSERT_TRUE(data);
        // The stored text is compared exactly, so "102" must be written as that string.
        EXPECT_EQ(platform::ReadStringValue(data.get(), L"Version"), L"102");
    }
}

TEST_F(Batch, AQuietRunShowsNoBoxAtAllAndItsExitCodeTells) {
    const std::wstring missing = folder_ + L"deleted.exe";
    // Each case holds a list, how many probes it must start and the exit code the quiet run ends
    // with.
    const struct {
        const char* kind;
        std::wstring list;
        size_t starts;
        DWORD exitCode;
    } cases[] = {
        {"failures", DataFile(L"fails.tvd", {{probe_, L"", L"ran", launchlist::kNormal, launchlist::kRun},
                                             {missing, L"", L"", launchlist::kNormal, launchlist::kRun},
                                             {missing + L"x", L"", L"", launchlist::kNormal, launchlist::kRun}}),
         1, 2},
        // The newer-version question takes its default answer, as Enter would: the list is read.
        {"a newer version", DataFile(L"newer.tvd", {{probe_, L"", L"ran", launchlist::kNormal, launchlist::kRun}}, true),
         1, 0},
        {"not a data file", File(L"not data.tvd", std::string("tv\x64\0\0\0", 6)), 0, 32768},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        DeleteFileW(log_.c_str());
        // The quiet switch comes first here; the command line table has it after -p as well.
        e2e::Program tolvane = e2e::Program::Start(L"TOLVANE.EXE", L"-q -p \"" + c.list + L"\"");
        DWORD code = 99;
        // A quiet run shows nothing, so any box would make this wait time out.
        ASSERT_TRUE(tolvane.WaitForExit(e2e::kDefaultTimeoutMs, &code)) << "no box holds it";
        EXPECT_EQ(code, c.exitCode);
        ASSERT_TRUE(e2e::WaitUntilNoProcessIn(folder_));
        // The log is deleted before each case, so this counts only that case's starts.
        EXPECT_EQ(Records().size(), c.starts);
    }
}

TEST_F(Batch, AFileTheReaderRefusesShowsItsMessageStartsNothingAndEndsWith32768) {
    const std::wstring run = L"ran";
    // Each case holds the file, the box text it must show and the button pressed on it.
    const struct {
        const char* kind;
        std::wstring list;
        std::wstring text;
        int answer;
    } cases[] = {
        {"not a data file", File(L"not data.tvd", std::string("tv\x64\0\0\0", 6)),
         L"Tolvaneのデータファイルではありません。", IDOK},
        {"a newer version, not opened",
         DataFile(L"newer.tvd", {{probe_, L"", run, launchlist::kNormal, launchlist::kRun}}, true),
         L"現在より新しいバージョンで作成されています。\n正しく読み込まれない場合がありますが、開きますか？", IDNO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        e2e::Program tolvane = e2e::Program::Start(L"TOLVANE.EXE", L"-p \"" + c.list + L"\"");
        auto shown = e2e::WaitForMessageBox(tolvane.ProcessId());
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->text, c.text);
        // OK on the refusal, and No on the newer-version question; either way the list is not
        // read.
        ASSERT_TRUE(e2e::Press(shown->window, c.answer));
        DWORD code = 99;
        ASSERT_TRUE(tolvane.WaitForExit(e2e::kDefaultTimeoutMs, &code));
        // 32768 is the code the usage box gives for a run that had no data file to read.
        EXPECT_EQ(code, 32768u) << "the list was not read";
        ASSERT_TRUE(e2e::WaitUntilNoProcessIn(folder_));
        // Neither case started a probe.
        EXPECT_TRUE(Records().empty());
    }
}

TEST_F(Batch, RunsWhileTheEditorIsOpenAndWhileAnotherRunAsks) {
    // A newer list, so this run stops at its question and stays while the other runs go on.
    const std::wstring asking =
        DataFile(L"newer.tvd", {{probe_, L"", L"held", launchlist::kNormal, launchlist::kRun}}, true);
    const std::wstring list = DataFile(L"list.tvd", {{probe_, L"", L"ran", launchlist::kNormal, launchlist::kRun}});
    // An editor with no arguments, open through the whole test.
    e2e::Program editor = e2e::Program::Start(L"TOLVANE.EXE", L"");
    ASSERT_NE(e2e::WaitForMainWindow(editor.ProcessId(), kMainClass), nullptr);
    // The held run is started while the editor is open, and its question must come up regardless.
    e2e::Program held = e2e::Program::Start(L"TOLVANE.EXE", L"-p \"" + asking + L"\"");
    const auto question = e2e::WaitForMessageBox(held.ProcessId());
    ASSERT_TRUE(question);
    EXPECT_EQ(question->text,
              L"現在より新しいバージョンで作成されています。\n正しく読み込まれない場合がありますが、開きますか？");

    // A third start runs its list to the end while the editor is open and another run is waiting
    // on its question: runs do not wait for one another.
    RunToEnd(L"-p " + list);
    ASSERT_TRUE(e2e::WaitForProbeRecords(log_, 1));
    EXPECT_NE(FindRecord(Records(), L" ran"), nullptr);

    // Yes then reads the held list, and its entry starts.
    ASSERT_TRUE(e2e::Press(question->window, IDYES));
    DWORD code = 99;
    ASSERT_TRUE(held.WaitForExit(e2e::kDefaultTimeoutMs, &code));
    EXPECT_EQ(code, 0u) << "Yes reads the list and runs it";
    ASSERT_TRUE(e2e::WaitForProbeRecords(log_, 2));
    EXPECT_NE(FindRecord(Records(), L" held"), nullptr);
    // The editor is still running and shows no box: neither run went through it.
    EXPECT_TRUE(editor.Running());
    EXPECT_TRUE(e2e::FindTopLevelWindows(editor.ProcessId(), L"#32770").empty()) << "the editor was not involved";
}

TEST_F(Batch, ADataFileNamedWhileTheEditorIsOpenOpensThere) {
    // The handed list holds a stopped row only, so opening it can start nothing.
    DataFile(L"handed.tvd", {{L"C:\\HANDED.EXE", L"", L"", launchlist::kNormal, launchlist::kStop}});
    e2e::Program editor = e2e::Program::Start(L"TOLVANE.EXE", L"");
    HWND window = e2e::WaitForMainWindow(editor.ProcessId(), kMainClass);
    ASSERT_NE(window, nullptr);
    // Minimised first, so that the check below can see the hand-over restore it.
    ShowWindow(window, SW_MINIMIZE);

    // As a double-click in the list's folder starts it: the name is relative to the second start.
    e2e::Program second = e2e::Program::Start(L"TOLVANE.EXE", L"\"handed.tvd\"", folder_);
    // Named relative to the second start's folder, folder_; the editor must open the file at the
    // path it names there.
    DWORD code = 99;
    ASSERT_TRUE(second.WaitForExit(e2e::kDefaultTimeoutMs, &code));
    // The second start hands the file over and ends with 0 instead of opening an editor of its
    // own.
    EXPECT_EQ(code, 0u);
    // The caption names the handed file once it is open; its rows where another process's memory can be read.
    EXPECT_TRUE(e2e::PollUntil(e2e::kDefaultTimeoutMs, [&] { return e2e::WindowText(window) == L"handed.tvd - Tolvane"; }))
        << testing::PrintToString(e2e::WindowText(window));
    // ReadListView reads the list view's rows out of the editor process; where that cannot be done
    // the rows are not checked.
    if (e2e::RemoteMemoryReadable()) {
        EXPECT_TRUE(WaitForShownPaths(window, {L"C:\\HANDED.EXE"}));
    }
    EXPECT_FALSE(IsIconic(window)) << "the editor comes to the front";
    EXPECT_TRUE(e2e::FindTopLevelWindows(editor.ProcessId(), L"#32770").empty()) << "an unchanged list is not offered";
    EXPECT_TRUE(Records().empty()) << "opening is not a batch run";
}

TEST_F(Batch, AChangedListIsOfferedForSavingBeforeAHandedFileOpens) {
    const std::wstring first =
        DataFile(L"first.tvd", {{L"C:\\FIRST.EXE", L"", L"", launchlist::kNormal, launchlist::kRun}});
    const std::wstring handed =
        DataFile(L"handed.tvd", {{L"C:\\HANDED.EXE", L"", L"", launchlist::kNormal, launchlist::kRun}});
    e2e::Program editor = e2e::Program::Start(L"TOLVANE.EXE", L"\"" + first + L"\"");
    const HWND window = WithAnAddedRow(editor);
    ASSERT_NE(window, nullptr);
    const std::vector<std::wstring> changed = {L"C:\\ADDED.EXE", L"C:\\FIRST.EXE"};

    const struct {
        int answer;
        std::vector<std::wstring> shown;
    } answers[] = {{IDCANCEL, changed}, {IDNO, {L"C:\\HANDED.EXE"}}};
    for (const auto& a : answers) {
        SCOPED_TRACE(a.answer);
        // Each pass hands the same file over with a fresh second start.
        e2e::Program second = e2e::Program::Start(L"TOLVANE.EXE", L"\"" + handed + L"\"");
        const auto question = e2e::WaitForMessageBox(editor.ProcessId());
        ASSERT_TRUE(question);
        EXPECT_EQ(question->text, L"リストの内容が変更されています。\n保存しますか？");
        EXPECT_EQ(e2e::ButtonIds(question->window), (std::vector<int>{IDYES, IDNO, IDCANCEL}));
        // Checked while the question is still up, so the second start cannot be waiting for the
        // answer.
        ASSERT_TRUE(second.WaitForExit()) << "the second start does not wait for the answer";
        ASSERT_TRUE(e2e::Press(question->window, a.answer));
        // The box gone alone is not enough; WaitUntilAnswering then makes sure the answer has been
        // acted on before the rows are read.
        ASSERT_TRUE(e2e::WaitUntilGone(question->window));
        // The answer has been acted on (the file read or not) before the editor takes a message.
        ASSERT_TRUE(e2e::WaitUntilAnswering(window));
        EXPECT_TRUE(WaitForShownPaths(window, a.shown));
        EXPECT_TRUE(e2e::FindAllTopLevelWindows(editor.ProcessId(), L"#32770").empty());
    }
    // No dialog is left once both answers have been acted on.
    EXPECT_TRUE(e2e::FindTopLevelWindows(editor.ProcessId(), L"#32770").empty());
}

// Later starts naming a device, then many files at once, while the list is changed: the device
// is refused with the list left alone, and the burst asks once, its Cancel keeping the list.
TEST_F(Batch, HandOversOfADeviceAndOfABurstLeaveAChangedList) {
    // The editor starts with first.tvd and then gets the added row, so every hand-over below meets
    // a changed list.
    const std::wstring first =
        DataFile(L"first.tvd", {{L"C:\\FIRST.EXE", L"", L"", launchlist::kNormal, launchlist::kRun}});
    e2e::Program editor = e2e::Program::Start(L"TOLVANE.EXE", L"\"" + first + L"\"");
    const HWND window = WithAnAddedRow(editor);
    ASSERT_NE(window, nullptr);
    const std::vector<std::wstring> changed = {L"C:\\ADDED.EXE", L"C:\\FIRST.EXE"};

    // Device names are refused with a box that names them; the changed list stays as it is and no
    // save question comes up.
    for (const wchar_t* device : {L"NUL", L"CON"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(device)));
        e2e::Program second = e2e::Program::Start(L"TOLVANE.EXE", device);
        const auto refusal = e2e::WaitForMessageBox(editor.ProcessId());
        ASSERT_TRUE(refusal);
        EXPECT_TRUE(refusal->text.starts_with(L"ファイルを開けません。\n")) << testing::PrintToString(refusal->text);
        EXPECT_NE(refusal->text.find(device), std::wstring::npos) << "the box names what was handed over";
        // The second start has ended before OK is pressed: the refusal does not hold it.
        ASSERT_TRUE(second.WaitForExit());
        ASSERT_TRUE(e2e::Press(refusal->window, IDOK));
        ASSERT_TRUE(e2e::WaitUntilGone(refusal->window));
        ASSERT_TRUE(e2e::WaitUntilAnswering(window));
        EXPECT_TRUE(WaitForShownPaths(window, changed));
        EXPECT_TRUE(e2e::FindAllTopLevelWindows(editor.ProcessId(), L"#32770").empty()) << "no save question";
    }

    // Six starts in quick succession, each handing over its own list; the Program objects are kept
    // so that every one can be waited on below.
    std::vector<e2e::Program> burst;
    for (int i = 0; i < 6; ++i) {
        const std::wstring name = L"burst" + std::to_wstring(i) + L".tvd";
        const std::wstring file = DataFile(name, {{L"C:\\BURST.EXE", L"", L"", launchlist::kNormal, launchlist::kRun}});
        burst.push_back(e2e::Program::Start(L"TOLVANE.EXE", L"\"" + file + L"\""));
    }
    // One save question for the whole burst.
    const auto question = e2e::WaitForMessageBox(editor.ProcessId());
    ASSERT_TRUE(question);
    EXPECT_EQ(question->text, L"リストの内容が変更されています。\n保存しますか？");
    // Every start has handed its file over (the editor takes them while the question is up).
    for (e2e::Program& start : burst) ASSERT_TRUE(start.WaitForExit());
    // Cancel on the one question must cover every file of the burst.
    ASSERT_TRUE(e2e::Press(question->window, IDCANCEL));
    ASSERT_TRUE(e2e::WaitUntilGone(question->window));
    ASSERT_TRUE(e2e::WaitUntilAnswering(window));
    EXPECT_TRUE(e2e::FindAllTopLevelWindows(editor.ProcessId(), L"#32770").empty()) << "a second question";
    EXPECT_TRUE(WaitForShownPaths(window, changed));
    // The caption still names first.tvd with its leading asterisk, so the list is still the
    // changed first one.
    EXPECT_EQ(e2e::WindowText(window), L"*first.tvd - Tolvane");
}

TEST_F(Batch, ADataFileNamedAloneOpensInTheWindow) {
    // B comes before A in the file; the grid must keep that order. A's window state 7 is a value
    // the editor has no name for.
    const std::wstring list = DataFile(L"my list.tvd", {
        {L"C:\\B.EXE", L"C:\\", L"", launchlist::kMinimised, launchlist::kStop},
        {L"C:\\A.EXE", L"", L"-x", 7, launchlist::kRun},
    });
    e2e::Program tolvane = e2e::Program::Start(L"TOLVANE.EXE", L"\"" + list + L"\"");
    HWND window = e2e::WaitForMainWindow(tolvane.ProcessId(), kMainClass);
    ASSERT_NE(window, nullptr);
    // The caption is the file's name and the program's, without the folder.
    EXPECT_EQ(e2e::WindowText(window), L"my list.tvd - Tolvane");
    HWND listView = FindWindowExW(window, nullptr, L"SysListView32", nullptr);
    ASSERT_NE(listView, nullptr);
    // Five columns: path, working folder, arguments, window state and run mark.
    const auto rows = e2e::ReadListView(listView, 5);
    ASSERT_EQ(rows.size(), 2u);
    // In the file's order (a new user sees no sort); an unknown window state shows an empty cell.
    EXPECT_EQ(rows[0], (std::vector<std::wstring>{L"C:\\B.EXE", L"C:\\", L"", L"最小化", L"停止"}));
    EXPECT_EQ(rows[1], (std::vector<std::wstring>{L"C:\\A.EXE", L"", L"-x", L"", L"実行"}));
    // Opening a list in the editor starts none of its rows.
    EXPECT_TRUE(Records().empty());
}

TEST_F(Batch, ANamedFileThatIsNoDataFileLeavesAnEmptyWindow) {
    const std::wstring notData = File(L"x.tvd", "hello");
    // The path is passed unquoted, and its name has no blank.
    e2e::Program tolvane = e2e::Program::Start(L"TOLVANE.EXE", notData);
    auto shown = e2e::WaitForMessageBox(tolvane.ProcessId());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->text, L"Tolvaneのデータファイルではありません。");
    e2e::Press(shown->window, IDOK);
    // After OK the editor window still comes up, with nothing loaded into it.
    HWND window = e2e::WaitForMainWindow(tolvane.ProcessId(), kMainClass);
    ASSERT_NE(window, nullptr);
    HWND listView = FindWindowExW(window, nullptr, L"SysListView32", nullptr);
    EXPECT_TRUE(e2e::ReadListView(listView, 5).empty());
}

namespace {

// A URL scheme and a document type, registered for BatchEntries and removed in its TearDown.
const wchar_t kUrlScheme[] = L"tvtest";
const wchar_t kLongExtension[] = L".tvlong";
const wchar_t kLongClass[] = L"tvlongfile";

// Entries of every kind a user may write, each run from a list in its own folder while the
// program's current folder is elsewhere (on another drive where the test folder lies on one).
class BatchEntries : public Batch {
protected:
    // Adds a lists folder with sub\PROBE.EXE, a folder on the search path holding TVONPATH.EXE,
    // TV_PROBE_DIR and the URL scheme on top of the base fixture.
    void SetUp() override {
        Batch::SetUp();
        lists_ = folder_ + L"lists\\";
        CreateDirectoryW(lists_.c_str(), nullptr);
        CreateDirectoryW((lists_ + L"sub").c_str(), nullptr);
        CopyFileW(probe_.c_str(), (lists_ + L"sub\\PROBE.EXE").c_str(), FALSE);
        CreateDirectoryW((folder_ + L"onpath").c_str(), nullptr);
        CopyFileW(probe_.c_str(), (folder_ + L"onpath\\TVONPATH.EXE").c_str(), FALSE);
        // folder_ without its trailing backslash, so "%TV_PROBE_DIR%\\PROBE.EXE" expands with a
        // single separator.
        SetEnvironmentVariableW(L"TV_PROBE_DIR", folder_.substr(0, folder_.size() - 1).c_str());
        // Saved, so that TearDown can put the search path back as it was.
        path_ = Variable(L"PATH");
        // Prepended, so TVONPATH.EXE is found in the onpath folder; TOLVANE inherits this
        // environment from the test process.
        SetEnvironmentVariableW(L"PATH", (folder_ + L"onpath;" + path_).c_str());
        RegisterOpenCommand(kUrlScheme, L"\"" + probe_ + L"\" \"%1\"");
        // An empty "URL Protocol" value is what makes the shell treat the key as a URL scheme, so
        // "tvtest:hello" opens with the probe.
        platform::UniqueKey key = platform::OpenKey(HKEY_CLASSES_ROOT, kUrlScheme, KEY_SET_VALUE);
        platform::WriteStringValue(key.get(), L"URL Protocol", L"");
    }

    // The long folder goes before Batch::TearDown: its names are too long for a plain removal of
    // folder_.
    void TearDown() override {
        platform::DeleteTree(HKEY_CLASSES_ROOT, kUrlScheme);
        platform::DeleteTree(HKEY_CLASSES_ROOT, kLongExtension);
        platform::DeleteTree(HKEY_CLASSES_ROOT, kLongClass);
        SetEnvironmentVariableW(L"PATH", path_.c_str());
        SetEnvironmentVariableW(L"TV_PROBE_DIR", nullptr);
        RemoveLongFolder();
        Batch::TearDown();
    }

    static std::wstring Variable(const wchar_t* name) {
        // 32767 characters is the largest an environment variable can hold.
        // GetEnvironmentVariableW returns the length without the terminating null, or 0 when the
        // variable is not set, so an unset PATH yields an empty string.
        std::wstring value(32767, L'\0');
        value.resize(GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size())));
        return value;
    }

    static void RegisterOpenCommand(const std::wstring& name, const std::wstring& command) {
        platform::UniqueKey key;
        platform::CreateKey(HKEY_CLASSES_ROOT, name + L"\\shell\\open\\command", key);
        platform::WriteStringValue(key.get(), L"", command);
    }

    // A copy of the probe whose path is 300 characters long, the program of documents ".tvlong".
    void LongProgram() {
        // 300 less the 10 characters of "\\PROBE.EXE" gives 290: the folder part that, with the
        // file name added, makes the path exactly 300 long.
        const size_t folderLength = 300 - std::wstring(L"\\PROBE.EXE").size();
        // The loop below adds 41-character segments, each a separator and 40 'd's, while more than
        // 42 remain. For a 60-character start: 5 segments bring it to 265, then a separator and 24
        // 'e's bring it to 290.
        std::wstring path = folder_ + L"long";
        while (folderLength - path.size() > 42) path += L"\\" + std::wstring(40, L'd');
        path += L"\\" + std::wstring(folderLength - path.size() - 1, L'e');
        // Each level has to be created through the long-path prefix.
        CreateTree(path);
        path += L"\\PROBE.EXE";
        // Checks the arithmetic above: the program path has exactly 300 characters.
        EXPECT_EQ(path.size(), 300u);
        EXPECT_TRUE(CopyFileW(probe_.c_str(), (L"\\\\?\\" + path).c_str(), FALSE));
        platform::UniqueKey key;
        platform::CreateKey(HKEY_CLASSES_ROOT, kLongExtension, key);
        platform::WriteStringValue(key.get(), L"", kLongClass);
        // The document type's open command names the long program path, quoted, before the
        // document.
        RegisterOpenCommand(kLongClass, L"\"" + path + L"\" \"%1\"");
    }

    static void CreateTree(const std::wstring& path) {
        // The search starts at index 3 to skip the drive root "C:\"; each ancestor is created in
        // turn, and failures for folders that already exist are ignored.
        for (size_t at = path.find(L'\\', 3); at != std::wstring::npos; at = path.find(L'\\', at + 1))
            CreateDirectoryW((L"\\\\?\\" + path.substr(0, at)).c_str(), nullptr);
        CreateDirectoryW((L"\\\\?\\" + path).c_str(), nullptr);
    }

    // Deepest first, through the long-path prefix: the plain names are too long to remove.
    void RemoveLongFolder() {
        // Walks down one subfolder per level, deleting files on the way, then removes the folders
        // deepest first. Only the last subfolder found at each level is followed, which is enough
        // for the single chain that LongProgram makes.
        std::wstring path = L"\\\\?\\" + folder_ + L"long";
        std::vector<std::wstring> folders;
        for (;;) {
            folders.push_back(path);
            WIN32_FIND_DATAW data;
            platform::UniqueFind find(FindFirstFileW((path + L"\\*").c_str(), &data));
            std::wstring next;
            if (find) {
                do {
                    const std::wstring name = data.cFileName;
                    if (name == L"." || name == L"..") continue;
                    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) next = path + L"\\" + name;
                    else DeleteFileW((path + L"\\" + name).c_str());
                } while (FindNextFileW(find.get(), &data));
            }
            if (next.empty()) break;
            path = next;
        }
        // Deepest first: RemoveDirectoryW removes only empty folders.
        for (auto it = folders.rbegin(); it != folders.rend(); ++it) RemoveDirectoryW(it->c_str());
    }

    // Writes a .lnk through IShellLinkW. The path is returned even when a step failed, so callers
    // carry on and the run's result shows the missing shortcut.
    std::wstring Shortcut(const std::wstring& path, const std::wstring& target, const std::wstring& arguments,
                          const std::wstring& folder) {
        // Declared first, so it is destroyed last, after link and file have released their COM
        // objects.
        const platform::ComApartment apartment;
        platform::ComObject<IShellLinkW> link;
        EXPECT_TRUE(SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                               link.put())));
        if (!link.get()) return path;
        link->SetPath(target.c_str());
        link->SetArguments(arguments.c_str());
        link->SetWorkingDirectory(folder.c_str());
        platform::ComObject<IPersistFile> file;
        link->QueryInterface(IID_IPersistFile, file.put());
        // TRUE makes the saved path the object's current file.
        EXPECT_TRUE(file.get() && SUCCEEDED(file->Save(path.c_str(), TRUE)));
        return path;
    }

    // Runs a list of the one entry from the lists folder; the exit code, or 99 when the program
    // did not end by itself (a box it shows is then named in the failure).
    DWORD RunEntry(const LaunchEntry& entry) {
        // The log and the list are deleted each time, so the records and the rows belong to this
        // entry alone.
        DeleteFileW(log_.c_str());
        const std::wstring list = lists_ + L"list.tvd";
        DeleteFileW(list.c_str());
        // DataFile takes a name relative to folder_, so this writes the file that list names.
        DataFile(L"lists\\list.tvd", {entry});
        // Started in the test folder, away from lists_, so a relative entry can only work when the
        // run resolves it against the list's folder.
        e2e::Program tolvane = e2e::Program::Start(L"TOLVANE.EXE", L"-p \"" + list + L"\"", e2e::TestFolder());
        DWORD code = 99;
        if (tolvane.WaitForExit(e2e::kDefaultTimeoutMs, &code)) return code;
        const auto shown = e2e::WaitForMessageBox(tolvane.ProcessId(), 0);
        ADD_FAILURE() << "still running; box: " << testing::PrintToString(shown ? shown->text : L"(none)");
        return 99;
    }

    // The text of the run's summary box; the run then ends with the number of failed entries.
    std::wstring SummaryOfRun(const LaunchEntry& entry) {
        // The single entry must fail, so the run shows a summary and then ends with 1; every call
        // checks both.
        DeleteFileW(log_.c_str());
        const std::wstring list = lists_ + L"list.tvd";
        DeleteFileW(list.c_str());
        DataFile(L"lists\\list.tvd", {entry});
        e2e::Program tolvane = e2e::Program::Start(L"TOLVANE.EXE", L"-p \"" + list + L"\"", e2e::TestFolder());
        const auto shown = e2e::WaitForMessageBox(tolvane.ProcessId());
        if (!shown) {
            ADD_FAILURE() << "no summary";
            return {};
        }
        EXPECT_EQ(shown->title, L"Tolvane");
        // OK ends the run; its exit code and the end of anything it started are checked before the
        // text is returned.
        e2e::Press(shown->window, IDOK);
        DWORD code = 99;
        EXPECT_TRUE(tolvane.WaitForExit(e2e::kDefaultTimeoutMs, &code));
        EXPECT_EQ(code, 1u);
        EXPECT_TRUE(e2e::WaitUntilNoProcessIn(folder_)) << "what the run started ends";
        return shown->text;
    }

    std::wstring lists_, path_;
};

// Ordinal and ignoring case (the TRUE argument), so a path recorded in a different case still
// matches.
bool SameText(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(), static_cast<int>(b.size()),
                                TRUE) == CSTR_EQUAL;
}

}  // namespace

TEST_F(BatchEntries, WhatAUserWritesStartsWhatTheyMean) {
    // folder_ without its trailing backslash, as the probe records a current folder: the expected
    // folder in the forward-slash case.
    const std::wstring home = folder_.substr(0, folder_.size() - 1);
    const std::wstring work = folder_ + L"work";
    // The probe's path with every backslash turned into a forward slash.
    const std::wstring slashed = [&] {
        std::wstring text = probe_;
        std::replace(text.begin(), text.end(), L'\\', L'/');
        return text;
    }();
    // A shortcut beside the list with its own arguments and working folder; the entry names it
    // relative to the list.
    Shortcut(lists_ + L"probe.lnk", probe_, L"from shortcut", work);
    struct Case {
        const wchar_t* kind;
        LaunchEntry entry;
        std::wstring commandLine;  // as the probe records it
        std::wstring currentFolder;  // empty: not looked at
    };
    // The program path is resolved against the list's folder, not the working folder:
    // "..\\PROBE.EXE" with working folder "sub" reaches folder_, one level up from lists_. The
    // rooted case drops the drive and colon, so the path is taken on the list's drive.
    const Case cases[] = {
        {L"variables", {L"%TV_PROBE_DIR%\\PROBE.EXE", L"%TV_PROBE_DIR%\\work", L"expanded"},
         L"\"" + probe_ + L"\" expanded", work},
        {L"relative to the list", {L"sub\\PROBE.EXE", L"", L"relative"},
         L"\"" + lists_ + L"sub\\PROBE.EXE\" relative", lists_ + L"sub"},
        {L"relative working folder, ..", {L"..\\PROBE.EXE", L"sub", L"up"}, L"\"" + probe_ + L"\" up", lists_ + L"sub"},
        {L"bare name on the search path", {L"TVONPATH.EXE", L"", L"searched"},
         L"\"" + folder_ + L"onpath\\TVONPATH.EXE\" searched", L""},
        {L"forward slashes", {slashed, L"", L"slashes"}, L"\"" + probe_ + L"\" slashes", home},
        {L". and ..", {folder_ + L"work\\..\\.\\PROBE.EXE", L"", L"dots"}, L"\"" + probe_ + L"\" dots", L""},
        {L"rooted on the list's drive", {probe_.substr(2), L"", L"rooted"}, L"\"" + probe_ + L"\" rooted", L""},
        {L"shortcut", {L"probe.lnk", L"", L""}, L"\"" + probe_ + L"\" from shortcut", L""},
        {L"URL", {L"tvtest:hello", L"", L""}, L"\"" + probe_ + L"\" \"tvtest:hello\"", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.kind)));
        // A non-zero exit code counts failed entries; then there is nothing to inspect, and the
        // loop goes on to the next case.
        const DWORD failed = RunEntry(c.entry);
        EXPECT_EQ(failed, 0u);
        if (failed != 0) continue;
        if (!e2e::WaitForProbeRecords(log_, 1)) {
            ADD_FAILURE() << "nothing started";
            continue;
        }
        // Waits until the started probe has ended, so that its record is complete.
        ASSERT_TRUE(e2e::WaitUntilNoProcessIn(folder_));
        const auto records = Records();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_TRUE(SameText(records[0].commandLine, c.commandLine))
            << testing::PrintToString(records[0].commandLine);
        // An empty expected folder means the case does not look at the folder.
        if (!c.currentFolder.empty()) {
            EXPECT_TRUE(SameText(records[0].currentFolder, c.currentFolder))
                << testing::PrintToString(records[0].currentFolder);
        }
    }
}

// Carries the wanted title tail into EnumWindows' callback through its LPARAM, and the found
// window back out.
struct TitleSearch {
    const std::wstring* tail;
    HWND found;
};

// A named callback: a lambda has no stdcall conversion in the 32-bit build.
BOOL CALLBACK FindWindowTitled(HWND window, LPARAM data) {
    auto& search = *reinterpret_cast<TitleSearch*>(data);
    // TRUE goes on with the enumeration; FALSE stops it at the first visible window whose title
    // ends so.
    if (!IsWindowVisible(window) || !EndsWith(e2e::WindowText(window), *search.tail)) return TRUE;
    search.found = window;
    return FALSE;
}

// Wine's shell shows a folder in a window of its file manager, titled with the folder's path.
HWND WaitForWindowTitled(const std::wstring& tail) {
    TitleSearch search{&tail, nullptr};
    // Polls every 100 ms until the deadline; EnumWindows starts again from the top on every pass.
    const ULONGLONG deadline = GetTickCount64() + e2e::kDefaultTimeoutMs;
    while (!search.found && GetTickCount64() < deadline) {
        EnumWindows(FindWindowTitled, reinterpret_cast<LPARAM>(&search));
        if (!search.found) Sleep(100);
    }
    return search.found;
}

TEST_F(BatchEntries, AFolderOpensInTheShell) {
    CreateDirectoryW((folder_ + L"opened folder").c_str(), nullptr);
    // A folder entry succeeds, ending with 0, and starts no probe.
    EXPECT_EQ(RunEntry({L"%TV_PROBE_DIR%\\opened folder", L"", L""}), 0u);
    const HWND shown = WaitForWindowTitled(L"opened folder");
    ASSERT_NE(shown, nullptr);
    // The file manager holds the test's output open while it runs.
    PostMessageW(shown, WM_CLOSE, 0, 0);
    EXPECT_TRUE(e2e::WaitUntilGone(shown));
    // The folder opened with no probe started.
    EXPECT_TRUE(Records().empty());
}

// The shell's lookup overflowed under Wine with a program path this long and ended the run.
// Wine starts no program whose path has 260 characters or more, so the entry fails; the run
// names it and goes on.
TEST_F(BatchEntries, ADocumentWhoseProgramPathIsLongEndsNothing) {
    // Registers .tvlong with the 300-character program path, so the document beside the list goes
    // through the long lookup.
    LongProgram();
    File(L"lists\\doc.tvlong");
    // The document comes first and a probe after it, so a failing document still lets the second
    // entry be checked.
    const std::wstring list = DataFile(L"lists\\list.tvd", {
        {L"doc.tvlong", L"", L""},
        {probe_, L"", L"after"},
    });
    e2e::Program tolvane = e2e::Program::Start(L"TOLVANE.EXE", L"-p \"" + list + L"\"");
    // The document's program may record first, where the system starts it after all.
    const ULONGLONG deadline = GetTickCount64() + e2e::kDefaultTimeoutMs;
    while (FindRecord(Records(), L" after") == nullptr && GetTickCount64() < deadline) Sleep(100);
    // The later entry started, so the long lookup did not end the run.
    EXPECT_NE(FindRecord(Records(), L" after"), nullptr);
    DWORD code = 99;
    // Two outcomes pass. If the run is still there after 3 s, a summary holds it: the document
    // failed and the exit code is 1. If not, the document's program started and there are two
    // records.
    if (!tolvane.WaitForExit(3000, &code)) {
        const auto shown = e2e::WaitForMessageBox(tolvane.ProcessId());
        ASSERT_TRUE(shown);
        // The summary names the document as the list wrote it, between a blank line and its
        // reason.
        EXPECT_NE(shown->text.find(L"\n\ndoc.tvlong\n"), std::wstring::npos) << testing::PrintToString(shown->text);
        e2e::Press(shown->window, IDOK);
        ASSERT_TRUE(tolvane.WaitForExit(e2e::kDefaultTimeoutMs, &code));
        EXPECT_EQ(code, 1u);
    } else {
        EXPECT_EQ(code, 0u);
        EXPECT_TRUE(e2e::WaitForProbeRecords(log_, 2)) << "the document's program started";
    }
}

TEST_F(BatchEntries, WhatCannotBeStartedIsNamedWithItsReason) {
    // An extension with no registered program.
    File(L"lists\\thing.tvnone");
    struct Case {
        std::wstring path;
        std::wstring reason;
        std::wstring folder;  // the entry's working folder
    };
    // The reason for a working folder that is not there, the same in each folder case.
    const std::wstring noFolder = L"作業フォルダが存在しません。";
    // Bare names, wildcards and an unset variable each fail with a reason. The folder cases show
    // that a missing working folder is a failure for a program and a URL alike, and the last case
    // shows a missing file reported ahead of its missing folder.
    const Case cases[] = {
        {L"sub\\*.EXE", L"ワイルドカード（*、?）を含むパスは起動できません。", L""},
        {L"sub\\PROBE?.EXE", L"ワイルドカード（*、?）を含むパスは起動できません。", L""},
        {L"sub\\missing.exe", L"ファイルが存在しません。", L""},
        {L"%TV_NOT_SET%\\PROBE.EXE", L"ファイルが存在しません。", L""},
        {L"TVNOWHERE.EXE", L"ファイルが存在しません。", L""},  // neither beside the list nor on the search path
        {L"thing.tvnone", L"開くプログラムが関連づけられていません。", L""},
        // A working folder that is not there is a failure, as the editor marks it, never a start
        // in another folder; a missing file says so first.
        {L"sub\\PROBE.EXE", noFolder, L"no such folder"},
        {L"sub\\PROBE.EXE", noFolder, L"%TV_PROBE_DIR%\\gone"},
        {L"sub\\PROBE.EXE", noFolder, L"sub\\PROBE.EXE"},  // a file is no folder
        {L"tvtest:hello", noFolder, L"no such folder"},
        {L"sub\\missing.exe", L"ファイルが存在しません。", L"no such folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.path + L" in " + c.folder));
        // Each entry has no arguments; its path, a newline and its reason must stand together in
        // the summary.
        const std::wstring summary = SummaryOfRun({c.path, c.folder, L""});
        EXPECT_NE(summary.find(c.path + L"\n" + c.reason), std::wstring::npos) << testing::PrintToString(summary);
        EXPECT_TRUE(Records().empty());
    }
}

// The system's reason for a refused start names the file where its text has a place for it.
TEST_F(BatchEntries, TheSystemsReasonForARefusedStartNamesTheFile) {
    // A file whose name ends in .EXE but whose content is text, so the system itself refuses to
    // start it.
    File(L"lists\\NOPROGRAM.EXE", "This is no program, only its name ends so.");
    const std::wstring summary = SummaryOfRun({L"NOPROGRAM.EXE", L"", L""});
    const size_t at = summary.find(L"\nNOPROGRAM.EXE\n");
    ASSERT_NE(at, std::wstring::npos) << testing::PrintToString(summary);
    // The reason is everything after the line holding the entry's name.
    const std::wstring reason = summary.substr(at + std::wstring(L"\nNOPROGRAM.EXE\n").size());
    // No '%' is left in the reason: every insert of the system's message text has been filled.
    EXPECT_EQ(reason.find(L'%'), std::wstring::npos) << testing::PrintToString(reason);
    // The name the message inserts is the full resolved path, not the bare name the list holds.
    EXPECT_NE(reason.find(lists_ + L"NOPROGRAM.EXE"), std::wstring::npos) << testing::PrintToString(reason);
    EXPECT_TRUE(Records().empty());
}

TEST_F(Batch, F5RunsTheListFromTheEditorAndTheRowMenuRunsTheChosenRows) {
    // One stopped row and one missing file: F5 starts the two runnable probes and shows a summary
    // for the missing file.
    const std::wstring list = DataFile(L"tried.tvd", {
        {probe_, L"", L"first", launchlist::kNormal, launchlist::kRun},
        {probe_, L"", L"stopped", launchlist::kNormal, launchlist::kStop},
        {folder_ + L"NOSUCH.EXE", L"", L"", launchlist::kNormal, launchlist::kRun},
        {probe_, L"", L"last", launchlist::kMaximised, launchlist::kRun},
    });
    e2e::Program editor = e2e::Program::Start(L"TOLVANE.EXE", L"\"" + list + L"\"");
    HWND window = e2e::WaitForMainWindow(editor.ProcessId(), kMainClass);
    ASSERT_NE(window, nullptr);
    HWND listView = FindWindowExW(window, nullptr, L"SysListView32", nullptr);
    // The F5 key-down and key-up are posted to the list view; 0xC0000001 is the key-up lParam with
    // a repeat count of 1 and the previous-state and transition bits set.
    PostMessageW(listView, WM_KEYDOWN, VK_F5, 1);
    PostMessageW(listView, WM_KEYUP, VK_F5, 0xC0000001);

    // The run is a process of its own, which shows the summary.
    const auto summary = e2e::WaitForMessageBox(0);
    ASSERT_TRUE(summary) << "one summary of what could not start";
    DWORD runId = 0;
    GetWindowThreadProcessId(summary->window, &runId);
    // The summary belongs to another process, not to the editor.
    EXPECT_NE(runId, editor.ProcessId());
    EXPECT_FALSE(IsWindowEnabled(window)) << "the editor waits for its run as under a modal box";
    EXPECT_EQ(summary->text, L"次の項目を起動できませんでした。\n\n" + folder_ + L"NOSUCH.EXE\nファイルが存在しません。");
    // The summary comes after the last start.
    ASSERT_TRUE(e2e::WaitUntilNoProcessIn(folder_));
    std::vector<e2e::ProbeRecord> records = Records();
    // Two probes: the stopped row and the missing file started nothing.
    ASSERT_EQ(records.size(), 2u);
    // The probes write their records as they come up, so the log's order is theirs, not the run's.
    EXPECT_NE(FindRecord(records, L" first"), nullptr);
    const e2e::ProbeRecord* last = FindRecord(records, L" last");
    ASSERT_NE(last, nullptr);
    // The maximised row arrives with SW_SHOWMAXIMIZED.
    EXPECT_EQ(last->showCommand, SW_SHOWMAXIMIZED);
    ASSERT_TRUE(e2e::Press(summary->window, IDOK));
    ASSERT_TRUE(e2e::WaitUntilGone(summary->window));
    // The editor is enabled again only after the run's summary has closed.
    ASSERT_TRUE(e2e::PollUntil(e2e::kDefaultTimeoutMs, [&] { return IsWindowEnabled(window) != FALSE; }))
        << "the run is over";
    EXPECT_TRUE(editor.Running()) << "the editor stays open";

    // The row marked not to run, chosen: in the file's order it is the second.
    PostMessageW(listView, WM_KEYDOWN, VK_HOME, 1);
    // Home and then Down focus the second row, the stopped one; the row menu's run starts a chosen
    // row whatever its run mark.
    PostMessageW(listView, WM_KEYDOWN, VK_DOWN, 1);
    e2e::PostCommand(window, IDM_POPUP_RUN);
    // A third record means the chosen row has started.
    ASSERT_TRUE(e2e::WaitForProbeRecords(log_, 3));
    // The run is over once the editor takes input again; then what it started ends.
    ASSERT_TRUE(e2e::PollUntil(e2e::kDefaultTimeoutMs, [&] { return IsWindowEnabled(window) != FALSE; }));
    ASSERT_TRUE(e2e::WaitUntilAnswering(window));
    ASSERT_TRUE(e2e::WaitUntilNoProcessIn(folder_));
    records = Records();
    // The log was not deleted, so the first two records are the F5 run's and the chosen row's is
    // the third.
    EXPECT_TRUE(EndsWith(records[2].commandLine, L" stopped"));
    // Only one row started; the other rows did not run again.
    EXPECT_EQ(records.size(), 3u) << "only the chosen row";
    EXPECT_TRUE(e2e::FindTopLevelWindows(0, L"#32770").empty()) << "nothing failed";
}

// A disabled window still receives messages: while its run goes (held here by its summary),
// neither F5, a posted command, a key for the rows nor a hand-over reaches the list.
TEST_F(Batch, WhileItsRunGoesTheEditorStartsNoSecondRunAndKeepsItsList) {
    const std::wstring list = DataFile(L"running.tvd", {
        {probe_, L"", L"once", launchlist::kNormal, launchlist::kRun},
        {folder_ + L"NOSUCH.EXE", L"", L"", launchlist::kNormal, launchlist::kRun},
    });
    // The file that is handed over during the run; it holds only a stopped row.
    DataFile(L"handed.tvd", {{L"C:\\HANDED.EXE", L"", L"", launchlist::kNormal, launchlist::kStop}});
    e2e::Program editor = e2e::Program::Start(L"TOLVANE.EXE", L"\"" + list + L"\"");
    HWND window = e2e::WaitForMainWindow(editor.ProcessId(), kMainClass);
    ASSERT_NE(window, nullptr);
    HWND listView = FindWindowExW(window, nullptr, L"SysListView32", nullptr);
    const auto pressF5 = [&] {
        PostMessageW(listView, WM_KEYDOWN, VK_F5, 1);
        PostMessageW(listView, WM_KEYUP, VK_F5, 0xC0000001);
    };
    // LVM_GETNEXTITEM from -1 with LVNI_FOCUSED returns the focused row's index, or -1 when no row
    // has the focus.
    const auto focusedRow = [&] { return SendMessageW(listView, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED); };
    pressF5();
    // The missing entry gives a summary, and the summary keeps the run going.
    const auto summary = e2e::WaitForMessageBox(0);
    ASSERT_TRUE(summary);
    ASSERT_TRUE(e2e::WaitForProbeRecords(log_, 1));

    // Every way of running or changing the list is tried while the editor is disabled: F5 again,
    // both run commands, both delete paths and Space.
    pressF5();
    e2e::PostCommand(window, IDM_FILE_RUN);
    e2e::PostCommand(window, IDM_POPUP_RUN);
    e2e::PostCommand(window, IDM_POPUP_DELETE);
    PostMessageW(listView, WM_KEYDOWN, VK_DELETE, 1);
    PostMessageW(listView, WM_KEYDOWN, VK_SPACE, 1);
    // Moving the focus is no change: seen, it shows that everything before it was handled.
    PostMessageW(listView, WM_KEYDOWN, VK_END, 1);
    // The list has two rows, so End puts the focus on row 1.
    ASSERT_TRUE(e2e::PollUntil(e2e::kDefaultTimeoutMs, [&] { return focusedRow() == 1; }));
    // A hand-over while the run goes; the second start still ends without waiting.
    e2e::Program second = e2e::Program::Start(L"TOLVANE.EXE", L"\"handed.tvd\"", folder_);
    ASSERT_TRUE(second.WaitForExit());
    PostMessageW(listView, WM_KEYDOWN, VK_HOME, 1);
    // A second focus move after the hand-over; seen, it shows that the editor has handled the
    // messages up to it.
    ASSERT_TRUE(e2e::PollUntil(e2e::kDefaultTimeoutMs, [&] { return focusedRow() == 0; }));
    EXPECT_EQ(e2e::WindowText(window), L"running.tvd - Tolvane") << "the handed file waits for the run";
    // Still two rows: neither the Delete key nor the delete command removed one.
    EXPECT_EQ(SendMessageW(listView, LVM_GETITEMCOUNT, 0, 0), 2);
    EXPECT_EQ(e2e::FindTopLevelWindows(0, L"#32770").size(), 1u) << "one summary, of one run";

    // The run ends with its summary; then the handed file opens, and nothing else was started.
    ASSERT_TRUE(e2e::Press(summary->window, IDOK));
    // Once the run is over, the waiting hand-over opens the handed file.
    EXPECT_TRUE(e2e::PollUntil(e2e::kDefaultTimeoutMs, [&] { return e2e::WindowText(window) == L"handed.tvd - Tolvane"; }))
        << testing::PrintToString(e2e::WindowText(window));
    ASSERT_TRUE(e2e::WaitUntilAnswering(window));
    ASSERT_TRUE(e2e::WaitUntilNoProcessIn(folder_));
    // One record: the run's own probe, and nothing the ignored commands would have started.
    EXPECT_EQ(Records().size(), 1u) << "each entry started once";
    EXPECT_TRUE(e2e::FindTopLevelWindows(0, L"#32770").empty());
}

TEST_F(Batch, AStartTheShellCannotTakeLeavesTheEditorAndItsListAlive) {
    // Names of this length ended Wine's shell, and with it the editor that ran them.
    const std::wstring bare = std::wstring(1100, L'a') + L".exe";
    // Both names are over 1100 characters long; the summary gives each the same too-long reason,
    // and the third entry still runs.
    const std::wstring url = L"https://example.com/" + std::wstring(1100, L'b');
    const std::wstring list = DataFile(L"long names.tvd", {
        {bare, L"", L"", launchlist::kNormal, launchlist::kRun},
        {url, L"", L"", launchlist::kNormal, launchlist::kRun},
        {probe_, L"", L"ran", launchlist::kNormal, launchlist::kRun},
    });
    e2e::Program editor = e2e::Program::Start(L"TOLVANE.EXE", L"\"" + list + L"\"");
    HWND window = e2e::WaitForMainWindow(editor.ProcessId(), kMainClass);
    ASSERT_NE(window, nullptr);
    HWND listView = FindWindowExW(window, nullptr, L"SysListView32", nullptr);
    // Three rows before the run, the same count checked after it.
    ASSERT_EQ(SendMessageW(listView, LVM_GETITEMCOUNT, 0, 0), 3);
    PostMessageW(listView, WM_KEYDOWN, VK_F5, 1);
    PostMessageW(listView, WM_KEYUP, VK_F5, 0xC0000001);
    const auto summary = e2e::WaitForMessageBox(0);
    ASSERT_TRUE(summary);
    // The reason given for each over-long entry.
    const std::wstring tooLong = L"パスと引数が長すぎるため起動しませんでした (合わせて 900 文字まで)。";
    EXPECT_EQ(summary->text, L"次の項目を起動できませんでした。\n\n" + bare + L"\n" + tooLong + L"\n\n" + url + L"\n" + tooLong);
    ASSERT_TRUE(e2e::WaitForProbeRecords(log_, 1)) << "the rest of the list ran";
    ASSERT_TRUE(e2e::Press(summary->window, IDOK));
    // The editor is enabled again once the summary has closed.
    ASSERT_TRUE(e2e::PollUntil(e2e::kDefaultTimeoutMs, [&] { return IsWindowEnabled(window) != FALSE; }));
    ASSERT_TRUE(e2e::WaitUntilAnswering(window));
    EXPECT_TRUE(editor.Running());
    EXPECT_EQ(SendMessageW(listView, LVM_GETITEMCOUNT, 0, 0), 3) << "the list is the editor's still";
    EXPECT_TRUE(e2e::FindTopLevelWindows(0, L"#32770").empty()) << "the run ended as a run, not as a crash";
}

namespace {

// Takes the entry by value and returns a copy with its options replaced.
LaunchEntry WithOptions(LaunchEntry entry, launchlist::EntryOptions options) {
    entry.Options = options;
    return entry;
}

// A FILETIME counts 100 ns units, so dividing by 10000 gives milliseconds. The delay test
// subtracts this value from a probe's timeMs.
long long NowMs() {
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    return static_cast<long long>((static_cast<ULONGLONG>(now.dwHighDateTime) << 32 | now.dwLowDateTime) / 10000);
}

// When the probe whose command line ends so started; -1 when it did not.
long long StartedAt(const std::vector<e2e::ProbeRecord>& records, const std::wstring& tail) {
    // -1 when no record ends so; the tests assert on that before they subtract.
    const e2e::ProbeRecord* record = FindRecord(records, tail);
    return record == nullptr ? -1 : record->timeMs;
}

// Ends the probes still staying, so that their folder can go.
void EndProcessesIn(const std::wstring& folder) {
    // Room for 4096 process ids; bytes reports how many were filled in.
    DWORD ids[4096];
    DWORD bytes = 0;
    if (!K32EnumProcesses(ids, sizeof ids, &bytes)) return;
    for (DWORD i = 0; i < bytes / sizeof(DWORD); ++i) {
        // A process that cannot be opened with these rights is skipped.
        platform::UniqueHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE |
                                                   SYNCHRONIZE, FALSE, ids[i]));
        if (!process) continue;
        wchar_t image[MAX_PATH * 2];
        DWORD size = MAX_PATH * 2;
        if (!QueryFullProcessImageNameW(process.get(), 0, image, &size)) continue;
        // Compares only folder.size() characters, ignoring case: a prefix match of the image path
        // against the folder.
        if (CompareStringOrdinal(image, static_cast<int>(folder.size()), folder.c_str(), static_cast<int>(folder.size()),
                                 TRUE) != CSTR_EQUAL)
            continue;
        TerminateProcess(process.get(), 0);
        // Waits up to 5 s for the process to end, so its file is released before the folder is
        // removed.
        WaitForSingleObject(process.get(), 5000);
    }
}

HWND FindProgressWindow(DWORD processId) {
    // The progress window is a dialog of class #32770 with a status control, which a message box
    // lacks; it must also be visible.
    for (HWND window : e2e::FindTopLevelWindows(processId, L"#32770"))
        if (GetDlgItem(window, IDC_PROGRESS_STATUS) != nullptr && IsWindowVisible(window)) return window;
    return nullptr;
}

}  // namespace

TEST_F(Batch, DelaysHoldTheListAndEachEntryBackByTheirSeconds) {
    // The run waits for the first probe to end, so the second entry's delay starts after the
    // first probe recorded: a probe records some time after its start returned, and a first start
    // in a run takes longer under Wine than the next one, which shortened the recorded gap.
    const std::wstring list = DataFile(L"delays.tvd", {
        WithOptions({probe_, L"", L"first", launchlist::kNormal, launchlist::kRun},
                    {0, launchlist::WaitMode::Exit, 30}),
        WithOptions({probe_, L"", L"second", launchlist::kNormal, launchlist::kRun}, {2}),
    }, false, 2);
    // Taken before the start, so first minus before includes the list's first delay of 2 s passed
    // to DataFile.
    const long long before = NowMs();
    e2e::Program tolvane = e2e::Program::Start(L"TOLVANE.EXE", L"-p \"" + list + L"\"");
    DWORD code = 99;
    // 30 s covers both 2 s delays as well as the wait for the first probe to end.
    ASSERT_TRUE(tolvane.WaitForExit(30000, &code));
    EXPECT_EQ(code, 0u);
    ASSERT_TRUE(e2e::WaitForProbeRecords(log_, 2));
    const auto records = Records();
    const long long first = StartedAt(records, L" first"), second = StartedAt(records, L" second");
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    // The system clock's steps are up to 16 ms.
    EXPECT_GE(first - before, 2000 - 50) << "the list's first delay";
    // The second entry has a 2 s delay of its own; with the 50 ms slack a gap of 1950 ms passes.
    EXPECT_GE(second - first, 2000 - 50) << "the second entry's delay";
}

TEST_F(Batch, WaitsForAnEntryToEndOrToTakeInputButNoLongerThanItsLimit) {
    using launchlist::WaitMode;
    // The first field of the options is a delay in seconds and the third a limit in seconds. Exit
    // waits for the program's end within the limit, and InputIdle waits until it takes input. Each
    // waited-for probe is followed by a plain one whose start time measures the wait.
    const std::wstring list = DataFile(L"waits.tvd", {
        WithOptions({probe_, L"", L"/stay=2500 ends", launchlist::kNormal, launchlist::kRun}, {0, WaitMode::Exit, 30}),
        {probe_, L"", L"after-end", launchlist::kNormal, launchlist::kRun},
        WithOptions({probe_, L"", L"/stay=20000 stays", launchlist::kNormal, launchlist::kRun}, {0, WaitMode::Exit, 1}),
        {probe_, L"", L"after-limit", launchlist::kNormal, launchlist::kRun},
        WithOptions({probe_, L"", L"/busy=2000 /window /stay=8000 idles", launchlist::kNormal, launchlist::kRun},
                    {0, WaitMode::InputIdle, 30}),
        {probe_, L"", L"after-idle", launchlist::kNormal, launchlist::kRun},
    });
    e2e::Program tolvane = e2e::Program::Start(L"TOLVANE.EXE", L"-p \"" + list + L"\"");
    DWORD code = 99;
    // 40 s covers the waits of 2.5 s, 1 s and 2 s together with six starts.
    const bool ended = tolvane.WaitForExit(40000, &code);
    // Its result is not checked; the record count is asserted below.
    e2e::WaitForProbeRecords(log_, 6);
    const auto records = Records();
    // Ended before any assertion, so the probe staying 20 s and the one staying 8 s never outlive
    // a failed test.
    EndProcessesIn(folder_);
    ASSERT_TRUE(ended);
    EXPECT_EQ(code, 0u);
    ASSERT_EQ(records.size(), 6u);
    // A positive gap means that the second probe started after the first.
    const auto gap = [&](const wchar_t* from, const wchar_t* to) { return StartedAt(records, to) - StartedAt(records, from); };
    EXPECT_GE(gap(L" ends", L" after-end"), 2500 - 50) << "waited for its end";
    EXPECT_GE(gap(L" stays", L" after-limit"), 1000 - 50) << "waited up to the limit";
    // Well under the probe's 20 s stay, so the run went on at its 1 s limit.
    EXPECT_LT(gap(L" stays", L" after-limit"), 10000) << "and not longer";
    EXPECT_GE(gap(L" idles", L" after-idle"), 2000 - 50) << "waited until it took input";
    // Under the probe's 8 s stay: the run went on when the probe took input, not when it ended.
    EXPECT_LT(gap(L" idles", L" after-idle"), 8000) << "not for its end";
}

TEST_F(Batch, AnEntryWhoseProgramRunsIsSkippedOrItsWindowBroughtToTheFront) {
    const std::wstring running = folder_ + L"RUNNING.EXE";
    ASSERT_TRUE(CopyFileW(probe_.c_str(), running.c_str(), FALSE));
    // A probe started directly from the test with a minimised window, staying 30 s: the program
    // that is already running.
    std::wstring commandLine = L"\"" + running + L"\" /window /min /stay=30000 already";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    // Started in folder_, as a run's probes are.
    ASSERT_TRUE(CreateProcessW(running.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               folder_.c_str(), &startup, &started));
    platform::UniqueHandle process(started.hProcess), thread(started.hThread);
    ASSERT_TRUE(e2e::WaitForProbeRecords(log_, 1));
    HWND window = nullptr;
    // The result is not asserted here; the two checks below give the message.
    e2e::PollUntil(5000, [&] {
        const auto windows = e2e::FindTopLevelWindows(started.dwProcessId, L"TolvaneProbe");
        window = windows.empty() ? nullptr : windows.front();
        return window != nullptr && IsIconic(window);
    });
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(IsIconic(window));

    // Named in another case, the program is the same file.
    const std::wstring otherCase = folder_ + L"running.exe";
    // Skip leaves the first entry out because its program is running; BringToFront restores the
    // running program's window instead of starting it; the third entry starts.
    const std::wstring list = DataFile(L"running.tvd", {
        WithOptions({otherCase, L"", L"skipped", launchlist::kNormal, launchlist::kRun},
                    {0, launchlist::WaitMode::None, 60, false, launchlist::IfRunning::Skip, {}}),
        WithOptions({running, L"", L"front", launchlist::kNormal, launchlist::kRun},
                    {0, launchlist::WaitMode::None, 60, false, launchlist::IfRunning::BringToFront, {}}),
        {probe_, L"", L"after", launchlist::kNormal, launchlist::kRun},
    });
    e2e::Program tolvane = e2e::Program::Start(L"TOLVANE.EXE", L"-p \"" + list + L"\"");
    // The summary is only information: the skipped entry is not a failure.
    const auto shown = e2e::WaitForMessageBox(tolvane.ProcessId());
    ASSERT_TRUE(shown);
    // Only the skipped entry is named; the brought-forward one is not in the summary.
    EXPECT_EQ(shown->text, L"次の項目は起動しませんでした。\n\n" + otherCase + L"\n既に実行中のため起動しませんでした。");
    EXPECT_EQ(e2e::MessageBoxIcon(shown->window), e2e::BoxIcon::Information);
    // The summary comes after the last start; the program that stays is not waited for.
    ASSERT_TRUE(e2e::WaitUntilNoProcessIn(folder_, started.dwProcessId));
    const auto records = Records();
    // Two records: the one already running and the probe of the third entry.
    EXPECT_EQ(records.size(), 2u);
    EXPECT_NE(FindRecord(records, L" after"), nullptr);
    // The minimised window was restored.
    EXPECT_FALSE(IsIconic(window)) << "brought to the front, restored";
    ASSERT_TRUE(e2e::Press(shown->window, IDOK));
    DWORD code = 99;
    ASSERT_TRUE(tolvane.WaitForExit(e2e::kDefaultTimeoutMs, &code));
    EXPECT_EQ(code, 0u) << "what the options left out is no failure";
    // The 30 s probe is ended here, so the folder can be removed in TearDown.
    TerminateProcess(process.get(), 0);
    WaitForSingleObject(process.get(), 5000);
}

TEST_F(Batch, ALongRunShowsItsProgressAndCancelStopsTheRest) {
    // The second entry's 30 s delay keeps the run going past two seconds; the stopped row is not
    // counted among those due.
    const std::wstring list = DataFile(L"long.tvd", {
        {probe_, L"", L"first", launchlist::kNormal, launchlist::kRun},
        WithOptions({probe_, L"", L"second", launchlist::kNormal, launchlist::kRun}, {30}),
        {probe_, L"", L"third", launchlist::kNormal, launchlist::kRun},
        {probe_, L"", L"not run", launchlist::kNormal, launchlist::kStop},
    });
    const long long before = NowMs();
    e2e::Program tolvane = e2e::Program::Start(L"TOLVANE.EXE", L"-p \"" + list + L"\"");
    HWND progress = nullptr;
    ASSERT_TRUE(e2e::PollUntil(e2e::kDefaultTimeoutMs, [&] { return (progress = FindProgressWindow(tolvane.ProcessId())) != nullptr; }));
    // The progress window appears only after the run has taken two seconds.
    EXPECT_GE(NowMs() - before, 2000 - 50) << "shown only once the run has taken two seconds";
    // The text control names the entry being waited for, the probe.
    EXPECT_EQ(e2e::WindowText(GetDlgItem(progress, IDC_PROGRESS_TEXT)), probe_);
    EXPECT_EQ(e2e::WindowText(progress), L"long.tvd - Tolvane") << "the list's name";
    // "2 / 3": the second of the three rows marked to run; the stopped row is not counted.
    EXPECT_EQ(e2e::WindowText(GetDlgItem(progress, IDC_PROGRESS_COUNT)), L"2 / 3") << "the second of three due";
    const std::wstring status = e2e::WindowText(GetDlgItem(progress, IDC_PROGRESS_STATUS));
    EXPECT_NE(status.find(L"秒後に起動します:"), std::wstring::npos) << testing::PrintToString(status);
    // Cancel comes during the second entry's delay.
    ASSERT_TRUE(e2e::Press(progress, IDCANCEL));
    ASSERT_TRUE(e2e::WaitUntilGone(progress));
    const auto shown = e2e::WaitForMessageBox(tolvane.ProcessId());
    ASSERT_TRUE(shown);
    const std::wstring cancelled = L"\n実行を中止したため起動しませんでした。";
    // The two entries that Cancel kept from starting are named, in list order.
    EXPECT_EQ(shown->text, L"次の項目は起動しませんでした。\n\n" + probe_ + cancelled + L"\n\n" + probe_ + cancelled);
    ASSERT_TRUE(e2e::Press(shown->window, IDOK));
    DWORD code = 99;
    ASSERT_TRUE(tolvane.WaitForExit(e2e::kDefaultTimeoutMs, &code));
    // 32770 is the code given in the usage box for a run cut short by Cancel.
    EXPECT_EQ(code, 32770u) << "cut short by Cancel";
    ASSERT_TRUE(e2e::WaitUntilNoProcessIn(folder_));
    const auto records = Records();
    // Only the first entry started.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_NE(FindRecord(records, L" first"), nullptr);
}

namespace {

// True when `upper` is above `lower` in the z-order of the top-level windows.
bool Above(HWND upper, HWND lower) {
    // Walks down the z-order from upper; meeting lower on the way means upper is above it.
    for (HWND window = GetWindow(upper, GW_HWNDNEXT); window != nullptr; window = GetWindow(window, GW_HWNDNEXT))
        if (window == lower) return true;
    return false;
}

}  // namespace

TEST_F(Batch, AMaximisedProgramTheRunStartedCoversNeitherTheProgressNorTheSummary) {
    // The program comes up maximised after the progress window is shown, as a slow one does
    // during the next entry's delay; it keeps the keyboard.
    const std::wstring list = DataFile(L"covered.tvd", {
        {probe_, L"", L"/busy=4000 /window /stay=60000 big", launchlist::kMaximised, launchlist::kRun},
        WithOptions({probe_, L"", L"later", launchlist::kNormal, launchlist::kRun}, {60}),
    });
    // The probe is busy for 4 s before it shows its window maximised, while the run waits out the
    // next entry's 60 s delay with its progress window up.
    e2e::Program tolvane = e2e::Program::Start(L"TOLVANE.EXE", L"-p \"" + list + L"\"");
    HWND progress = nullptr, big = nullptr;
    // The progress window, once found, is kept; the poll goes on until the probe's window is
    // maximised too.
    const bool shown = e2e::PollUntil(e2e::kDefaultTimeoutMs, [&] {
        if (progress == nullptr) progress = FindProgressWindow(tolvane.ProcessId());
        const auto probes = e2e::FindTopLevelWindows(0, L"TolvaneProbe");
        big = probes.empty() ? nullptr : probes.front();
        return progress != nullptr && big != nullptr && IsZoomed(big);
    });
    // Ends the probes from folder_; it is called before any ASSERT that could return early, and
    // again at the end.
    const auto end = [&] { EndProcessesIn(folder_); };
    if (!shown) end();
    ASSERT_TRUE(shown);
    // Once the probe has dispatched its first messages, its activation is done.
    EXPECT_TRUE(e2e::WaitUntilAnswering(big));
    // The progress window stays above the maximised program, so Cancel stays in reach.
    EXPECT_TRUE(Above(progress, big)) << "Cancel stays in reach";
    EXPECT_NE(GetForegroundWindow(), progress) << "the progress window does not take the keyboard";
    // WS_EX_TOPMOST is what keeps the progress window above the program.
    EXPECT_TRUE(GetWindowLongPtrW(progress, GWL_EXSTYLE) & WS_EX_TOPMOST);
    ASSERT_TRUE(e2e::Press(progress, IDCANCEL));
    EXPECT_TRUE(e2e::WaitUntilGone(progress));
    const auto summary = e2e::WaitForMessageBox(tolvane.ProcessId());
    if (!summary) end();
    ASSERT_TRUE(summary);
    // The summary also comes above the maximised program.
    EXPECT_TRUE(Above(summary->window, big)) << "the summary comes to the front";
    EXPECT_EQ(summary->text, L"次の項目は起動しませんでした。\n\n" + probe_ + L"\n実行を中止したため起動しませんでした。");
    ASSERT_TRUE(e2e::Press(summary->window, IDOK));
    DWORD code = 99;
    EXPECT_TRUE(tolvane.WaitForExit(e2e::kDefaultTimeoutMs, &code));
    EXPECT_EQ(code, 32770u);
    // The 60 s probe is ended once the test is done.
    end();
}

TEST_F(Batch, TheLogonShortcutRunsTheList) {
    const std::wstring list = DataFile(L"at logon.tvd", {{probe_, L"", L"at-logon", launchlist::kNormal, launchlist::kRun}});
    wchar_t startup[MAX_PATH] = {};
    // CSIDL_FLAG_CREATE creates the Startup folder if it is missing.
    ASSERT_TRUE(SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_STARTUP | CSIDL_FLAG_CREATE, nullptr, 0, startup)));
    const std::wstring link = std::wstring(startup) + L"\\at logon.LNK";
    // A link left behind by an earlier run would make the poll below pass at once.
    DeleteFileW(link.c_str());
    e2e::Program editor = e2e::Program::Start(L"TOLVANE.EXE", L"\"" + list + L"\"");
    const HWND window = e2e::WaitForMainWindow(editor.ProcessId(), kMainClass);
    ASSERT_NE(window, nullptr);
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDM_FILE_LOGON, 0), 0);
    const bool made = e2e::PollUntil(e2e::kDefaultTimeoutMs, [&] { return GetFileAttributesW(link.c_str()) != INVALID_FILE_ATTRIBUTES; });
    // Killed before the assertion, so a failed wait does not leave the editor open.
    editor.Kill();
    ASSERT_TRUE(made);
    // Opened as the shell opens the Startup folder's items at logon.
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    // SEE_MASK_NOASYNC makes ShellExecuteExW finish the start before returning;
    // SEE_MASK_FLAG_NO_UI keeps it from showing error boxes.
    info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.lpFile = link.c_str();
    info.nShow = SW_SHOWNORMAL;
    const bool opened = ShellExecuteExW(&info);
    const bool ran = opened && e2e::WaitForProbeRecords(log_, 1);
    // Deleted before the assertions, so a failure does not leave a logon item behind.
    DeleteFileW(link.c_str());
    ASSERT_TRUE(opened);
    ASSERT_TRUE(ran);
    EXPECT_NE(FindRecord(Records(), L" at-logon"), nullptr);
}

namespace {

// The version a list of these rows is written in: "TVd" is version 100, "TVn" version 110.
std::string Written(const std::vector<LaunchEntry>& rows) {
    // Encodes the rows and returns the header's first three bytes, whose last character is the
    // version.
    return launchlist::EncodeDataFile(rows, false, platform::ToAnsi, 0).bytes.substr(0, 3);
}

std::wstring SystemWindowsFolder() {
    wchar_t folder[MAX_PATH] = L"";
    // GetSystemWindowsDirectoryW returns the length without the null when it fits and the needed
    // size otherwise, so a result of MAX_PATH or more gives an empty string.
    const UINT length = GetSystemWindowsDirectoryW(folder, MAX_PATH);
    return std::wstring(folder, length < MAX_PATH ? length : 0);
}

// The 64-bit system folder as this test program reaches it: through the alias from a 32-bit one.
std::wstring NativeSystemFolder() {
    BOOL wow64 = FALSE;
    // Under WOW64 the Sysnative alias reaches the 64-bit System32; otherwise GetSystemDirectoryW
    // already names the native folder.
    if (IsWow64Process(GetCurrentProcess(), &wow64) && wow64) return SystemWindowsFolder() + L"\\Sysnative";
    wchar_t folder[MAX_PATH] = L"";
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    return std::wstring(folder, length < MAX_PATH ? length : 0);
}

}  // namespace

// A path that only Unicode can write reaches its program through a list of version 110.
TEST_F(Batch, AVersion110ListReachesAUnicodePath) {
    // No code page of the system writes these names: only the list's Unicode texts do.
    const std::wstring place = folder_ + L"Ünï ☃ 東京";
    ASSERT_TRUE(CreateDirectoryW(place.c_str(), nullptr));
    const std::wstring program = place + L"\\PRÖBE ☃.EXE";
    ASSERT_TRUE(CopyFileW(probe_.c_str(), program.c_str(), FALSE));

    const std::vector<LaunchEntry> rows{{program, place, L"ärg ☃", launchlist::kNormal, launchlist::kRun}};
    // The Unicode names make the encoder choose the newer version.
    EXPECT_EQ(Written(rows), "TVn") << "version 110";
    // Quoted, since the folder name holds blanks.
    RunToEnd(L"-p \"" + DataFile(L"list.tvd", rows) + L"\"");
    ASSERT_TRUE(e2e::WaitForProbeRecords(log_, 1));
    const auto records = Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(EndsWith(records[0].commandLine, L"PRÖBE ☃.EXE\" ärg ☃")) << testing::PrintToString(records[0].commandLine);
    // The working folder with its Unicode name is the current folder the probe records.
    EXPECT_EQ(records[0].currentFolder, place);
}

// The system folder by its own name reaches the 64-bit one, from the 32-bit program too.
TEST_F(Batch, AnEntryInTheSystemFolderReachesTheNativeOne) {
    // A program and a folder that only the 64-bit system folder holds, as its own tools are.
    const std::wstring name = L"tvnative" + std::to_wstring(GetCurrentProcessId());
    const std::wstring native = NativeSystemFolder();
    ASSERT_TRUE(CopyFileW(probe_.c_str(), (native + L"\\" + name + L".exe").c_str(), FALSE));
    // The folder may be left from an earlier run of the same process id, so ERROR_ALREADY_EXISTS
    // is accepted.
    ASSERT_TRUE(CreateDirectoryW((native + L"\\" + name).c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    // The destructor removes the copied program and the folder even when an ASSERT ends the test
    // early.
    struct Cleanup {
        std::wstring file, folder;
        ~Cleanup() {
            DeleteFileW(file.c_str());
            RemoveDirectoryW(folder.c_str());
        }
    } cleanup{native + L"\\" + name + L".exe", native + L"\\" + name};

    // The user's words: the system folder by its own name.
    const std::wstring system = SystemWindowsFolder() + L"\\System32\\";
    const std::vector<LaunchEntry> rows{
        {system + name + L".exe", L"", L"native program", launchlist::kNormal, launchlist::kRun},
        {probe_, system + name, L"native folder", launchlist::kNormal, launchlist::kRun}};
    // These names have no character outside ANSI, so the list is written in the older version.
    EXPECT_EQ(Written(rows), "TVd") << "version 100";
    // A failure would end with 1 after its summary.
    RunToEnd(L"-p \"" + DataFile(L"list.tvd", rows) + L"\"");
    ASSERT_TRUE(e2e::WaitForProbeRecords(log_, 2));
    const auto records = Records();
    ASSERT_EQ(records.size(), 2u);
    for (const auto& record : records) {
        if (EndsWith(record.commandLine, L" native program")) {
            // The native program started, under its own name.
            EXPECT_NE(record.commandLine.find(name + L".exe"), std::wstring::npos);
        } else {
            EXPECT_TRUE(EndsWith(record.commandLine, L" native folder")) << testing::PrintToString(record.commandLine);
            // The working folder that only the native System32 holds was reached.
            EXPECT_TRUE(EndsWith(record.currentFolder, L"\\" + name)) << testing::PrintToString(record.currentFolder);
        }
    }
}

namespace {

// What the second level of a list that starts itself shows: the refusal, which it ends with 32769.
void ExpectRefusedRun(const std::wstring& listPath) {
    // The process id of the refusing level is unknown, so a box of any process is taken.
    const auto shown = e2e::WaitForMessageBox(0);
    ASSERT_TRUE(shown) << "no refusal";
    EXPECT_EQ(shown->text, L"次の項目を起動できませんでした。\n\n" + listPath +
                               L"\nこのデータファイルは呼び出し元で一括起動中のため、もう一度は起動しません。");
    DWORD id = 0;
    GetWindowThreadProcessId(shown->window, &id);
    // Opened before OK is pressed, so the exit code can be read after the process ends.
    platform::UniqueHandle refused(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, id));
    ASSERT_TRUE(refused);
    ASSERT_TRUE(e2e::Press(shown->window, IDOK));
    ASSERT_EQ(WaitForSingleObject(refused.get(), e2e::kDefaultTimeoutMs), WAIT_OBJECT_0);
    DWORD code = 99;
    ASSERT_TRUE(GetExitCodeProcess(refused.get(), &code));
    EXPECT_EQ(code, 32769u);
}

// Old-style marks of other lists, as long as the test asks.
std::wstring InheritedMarks(size_t length) {
    // "|"-separated made-up list paths, cut to exactly length characters; the last mark may end in
    // the middle of a name.
    std::wstring text;
    for (int i = 0; text.size() < length; ++i) text += L"C:\\Lists\\other " + std::to_wstring(i) + L".tvd|";
    text.resize(length);
    return text;
}

}  // namespace

// A list that starts itself stops after one level, while a program it started (a terminal, say)
// runs the same list again later, once the run has ended: whatever the inherited variable holds.
TEST_F(Batch, AProgramTheListStartedRunsItLaterWhileTheListStillCannotStartItself) {
    const std::wstring listPath = folder_ + L"self.tvd";
    const std::wstring tolvanePath = e2e::TestFolder() + L"\\TOLVANE.EXE";
    // The probe waits for its go and then runs the list again; the second row runs the list at
    // once, as the nested level.
    DataFile(L"self.tvd", {
        {probe_, L"", L"/then=25000 later", launchlist::kNormal, launchlist::kRun},
        {tolvanePath, L"", L"-p \"" + listPath + L"\"", launchlist::kNormal, launchlist::kRun},
    });
    // The command the probe runs after its go.
    SetEnvironmentVariableW(L"TOLVANE_PROBE_THEN", (L"\"" + tolvanePath + L"\" -p \"" + listPath + L"\"").c_str());
    // Auto-reset and not signalled at first; the test sets it once per pass to let the waiting
    // probe go.
    platform::UniqueHandle go(CreateEventW(nullptr, FALSE, FALSE, L"Local\\TolvaneProbeThen"));
    ASSERT_TRUE(go);
    // Two passes: no inherited variable at all, and one of 32700 characters, close to the 32767
    // that an environment variable can hold.
    for (const size_t inherited : {size_t{0}, size_t{32700}}) {
        SCOPED_TRACE(inherited);
        DeleteFileW(log_.c_str());
        // Set only around the start so TOLVANE inherits it, and cleared right after so that no
        // later start does.
        SetEnvironmentVariableW(L"TOLVANE_RUNNING_LISTS", inherited ? InheritedMarks(inherited).c_str() : nullptr);
        e2e::Program tolvane = e2e::Program::Start(L"TOLVANE.EXE", L"-p \"" + listPath + L"\"");
        SetEnvironmentVariableW(L"TOLVANE_RUNNING_LISTS", nullptr);
        DWORD code = 99;
        ASSERT_TRUE(tolvane.WaitForExit(e2e::kDefaultTimeoutMs, &code));
        EXPECT_EQ(code, 0u);
        ExpectRefusedRun(listPath);
        // The run is over: the probe it started runs the list again, at its time.
        ASSERT_TRUE(SetEvent(go.get()));
        // The wait is 25 s, the probe's /then time, plus the default timeout.
        const bool ranAgain = e2e::WaitForProbeRecords(log_, 3, 25000 + e2e::kDefaultTimeoutMs);
        const auto records = Records();
        // The later run's own second level must be refused too.
        if (ranAgain) ExpectRefusedRun(listPath);  // and that run's own second level stops
        ASSERT_TRUE(e2e::WaitUntilNoProcessIn(e2e::TestFolder() + L"\\")) << "a further level runs";
        // Ends the probe the later run started, which waits for a go that never comes.
        EndProcessesIn(folder_);  // the second probe, waiting for a go that never comes
        ASSERT_TRUE(ranAgain) << records.size();
        // Two " later" records: one from the first run and one from the later run.
        EXPECT_EQ(std::count_if(records.begin(), records.end(),
                                [](const e2e::ProbeRecord& r) { return EndsWith(r.commandLine, L" later"); }),
                  2) << "the list ran again";
        // The record the probe writes after its command ended shows that the later run exited with
        // 0.
        EXPECT_NE(FindRecord(records, L"then-exit=0"), nullptr) << "and ended with 0";
        EXPECT_TRUE(e2e::FindTopLevelWindows(0, L"#32770").empty()) << "no further level";
    }
    SetEnvironmentVariableW(L"TOLVANE_PROBE_THEN", nullptr);
}

namespace {

// The run's summary box of the process: its progress window, shown once the run has taken two
// seconds, is a dialog too, without the box's text.
std::optional<e2e::MessageBoxInfo> WaitForSummary(DWORD processId) {
    // MessageBoxInfo is built from the box window, its caption and the text of the control found
    // below.
    std::optional<e2e::MessageBoxInfo> found;
    e2e::PollUntil(e2e::kDefaultTimeoutMs, [&] {
        for (HWND box : e2e::FindTopLevelWindows(processId, L"#32770")) {
            // A dialog without a control of this id is skipped, so the progress window never
            // counts as the summary.
            const HWND text = GetDlgItem(box, 0xFFFF);
            if (text == nullptr) continue;
            found = e2e::MessageBoxInfo{box, e2e::WindowText(box), e2e::WindowText(text)};
            return true;
        }
        return false;
    });
    return found;
}

// Ends the started program however the test ends.
struct EndedAtExit {
    // Declared after the UniqueHandle that owns the process, so it is destroyed first and
    // terminates the process while the handle is still open.
    HANDLE process;
    ~EndedAtExit() {
        TerminateProcess(process, 0);
        WaitForSingleObject(process, 5000);
    }
};

}  // namespace

// "Bring to front" waits on no window: a program without one, or whose window hangs, is named
// in the summary, and the run goes on within its limit, from the command line and from F5.
TEST_F(Batch, BringToFrontThatCannotBeDoneIsNamedAndHoldsNothing) {
    const std::wstring running = folder_ + L"RUNNING.EXE";
    ASSERT_TRUE(CopyFileW(probe_.c_str(), running.c_str(), FALSE));
    struct Case {
        const wchar_t* words;
        std::wstring reason;
    };
    // With no window at all, and with a minimised window that stops taking messages: each gives
    // its own reason and neither holds the run.
    const Case cases[] = {
        {L"/stay=60000", L"既に実行中ですが、表示されているウィンドウがないため前面に出せませんでした。"},
        {L"/window /min /hang /stay=60000", L"既に実行中ですが、ウィンドウが応答しないため前面に出せませんでした。"},
    };
    // The BringToFront entry does not wait; the plain probe after it must still start.
    const std::wstring list = DataFile(L"front.tvd", {
        WithOptions({running, L"", L"front", launchlist::kNormal, launchlist::kRun},
                    {0, launchlist::WaitMode::None, 60, false, launchlist::IfRunning::BringToFront, {}}),
        {probe_, L"", L"after", launchlist::kNormal, launchlist::kRun},
    });
    // Both reasons follow this same heading and path.
    const std::wstring expected = L"次の項目は起動しませんでした。\n\n" + running + L"\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.words)));
        DeleteFileW(log_.c_str());
        std::wstring commandLine = L"\"" + running + L"\" " + c.words;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION started{};
        ASSERT_TRUE(CreateProcessW(running.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                   folder_.c_str(), &startup, &started));
        platform::UniqueHandle process(started.hProcess), thread(started.hThread);
        // Ends the running program whichever way this pass of the loop exits.
        const EndedAtExit ended{process.get()};
        ASSERT_TRUE(e2e::WaitForProbeRecords(log_, 1));
        // Only the window case waits until its window is shown minimised.
        if (std::wstring(c.words).find(L"/window") != std::wstring::npos) {
            // Shown minimised, then it stops taking messages.
            ASSERT_TRUE(e2e::PollUntil(e2e::kDefaultTimeoutMs, [&] {
                const auto windows = e2e::FindTopLevelWindows(started.dwProcessId, L"TolvaneProbe");
                return !windows.empty() && IsIconic(windows.front());
            }));
        }

        e2e::Program tolvane = e2e::Program::Start(L"TOLVANE.EXE", L"-p \"" + list + L"\"");
        // The summary is found by its text control, since the progress window may also be up.
        const auto shown = WaitForSummary(tolvane.ProcessId());
        ASSERT_TRUE(shown) << "the run is held";
        EXPECT_EQ(shown->text, expected + c.reason);
        // The next entry started while the summary was up.
        ASSERT_TRUE(e2e::WaitForProbeRecords(log_, 2)) << "the next entry started";
        ASSERT_TRUE(e2e::Press(shown->window, IDOK));
        DWORD code = 99;
        ASSERT_TRUE(tolvane.WaitForExit(e2e::kDefaultTimeoutMs, &code));
        // Exit code 0: the entry that could not be brought forward is not counted as a failure.
        EXPECT_EQ(code, 0u) << "what was not brought forward is no failure";

        // F5 in the editor: the same summary, and the editor answers again after it.
        e2e::Program editor = e2e::Program::Start(L"TOLVANE.EXE", L"\"" + list + L"\"");
        // The editor opens the same list for its F5 run.
        const HWND window = e2e::WaitForMainWindow(editor.ProcessId(), kMainClass);
        ASSERT_NE(window, nullptr);
        HWND listView = FindWindowExW(window, nullptr, L"SysListView32", nullptr);
        PostMessageW(listView, WM_KEYDOWN, VK_F5, 1);
        PostMessageW(listView, WM_KEYUP, VK_F5, 0xC0000001);
        // The editor's run is a process of its own, which shows the summary.
        const auto summary = WaitForSummary(0);
        // The editor's run is a process of its own, so any process's summary is taken.
        ASSERT_TRUE(summary) << "the run is held";
        EXPECT_EQ(summary->text, expected + c.reason);
        ASSERT_TRUE(e2e::Press(summary->window, IDOK));
        ASSERT_TRUE(e2e::WaitUntilGone(summary->window));
        EXPECT_TRUE(e2e::PollUntil(e2e::kDefaultTimeoutMs, [&] { return IsWindowEnabled(window) != FALSE; }))
            << "the editor takes the keyboard again once its run is over";
        EXPECT_TRUE(e2e::WaitUntilAnswering(window));
        editor.Kill();
    }
}

// Through a script or a shortcut the second level starts after the run that started it may have
// ended; it still stops, and the first level ran once.
TEST_F(BatchEntries, AListThatStartsItselfThroughAScriptOrAShortcutStopsAfterOneLevel) {
    const std::wstring listPath = lists_ + L"self.tvd";
    const std::wstring tolvanePath = e2e::TestFolder() + L"\\TOLVANE.EXE";
    // A script beside the list that runs TOLVANE on the list; a path that does not convert to ANSI
    // would leave an empty name in the script.
    File(L"lists\\self.cmd", "@\"" + platform::ToAnsi(tolvanePath).value_or("") + "\" -p \"" + platform::ToAnsi(listPath).value_or("") + "\"\r\n");
    // A shortcut to TOLVANE with the same command, working in the lists folder.
    Shortcut(lists_ + L"self.lnk", tolvanePath, L"-p \"" + listPath + L"\"", lists_);
    for (const wchar_t* through : {L"self.cmd", L"self.lnk"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(through)));
        DeleteFileW(log_.c_str());
        // The list is rewritten each pass and names the script or the shortcut relative to itself.
        DeleteFileW(listPath.c_str());
        DataFile(L"lists\\self.tvd", {{probe_, L"", L"ran"}, {through, L"", L""}});
        e2e::Program tolvane = e2e::Program::Start(L"TOLVANE.EXE", L"-p \"" + listPath + L"\"");
        DWORD code = 99;
        ASSERT_TRUE(tolvane.WaitForExit(e2e::kDefaultTimeoutMs, &code));
        EXPECT_EQ(code, 0u);
        // The first level ended with 0; only the second level is refused.
        ExpectRefusedRun(listPath);
        ASSERT_TRUE(e2e::WaitUntilNoProcessIn(e2e::TestFolder() + L"\\")) << "a third level runs";
        ASSERT_TRUE(e2e::WaitUntilNoProcessIn(folder_));
        // One record: the first level's probe started once.
        EXPECT_EQ(Records().size(), 1u);
        EXPECT_TRUE(e2e::FindTopLevelWindows(0, L"#32770").empty()) << "no third level";
    }
}

// A shortcut that points at itself, or two that point at each other: the shell would follow them
// until its stack overflows and the run would end without its summary. Each is named with its
// reason, counted as a failure, and the entries after them start.
TEST_F(BatchEntries, AShortcutThatLeadsBackToItselfIsNamedAndTheRunGoesOn) {
    // One shortcut pointing at itself, and two pointing at each other; second.lnk does not exist
    // yet when first.lnk is written.
    const std::wstring self = Shortcut(lists_ + L"self.lnk", lists_ + L"self.lnk", L"", L"");
    const std::wstring first = Shortcut(lists_ + L"first.lnk", lists_ + L"second.lnk", L"", L"");
    Shortcut(lists_ + L"second.lnk", first, L"", L"");
    // Both loops come before a plain probe, which must still start.
    const std::wstring list = DataFile(L"lists\\list.tvd", {{self, L"", L""}, {first, L"", L""}, {probe_, L"", L"after"}});
    e2e::Program tolvane = e2e::Program::Start(L"TOLVANE.EXE", L"-p \"" + list + L"\"");
    const auto shown = e2e::WaitForMessageBox(tolvane.ProcessId());
    ASSERT_TRUE(shown) << "no summary";
    ASSERT_TRUE(e2e::WaitForProbeRecords(log_, 1));
    const auto reason = [](const std::wstring& back) {
        return L"ショートカットのリンク先をたどると " + back + L" に戻るため起動しませんでした。";
    };
    // Each reason names the shortcut that following the links leads back to: the entry's own path,
    // for the pair as well as for the single one.
    EXPECT_EQ(shown->text, L"次の項目を起動できませんでした。\n\n" + self + L"\n" + reason(self) + L"\n\n" + first + L"\n" +
                               reason(first));
    ASSERT_TRUE(e2e::Press(shown->window, IDOK));
    DWORD code = 99;
    ASSERT_TRUE(tolvane.WaitForExit(e2e::kDefaultTimeoutMs, &code));
    // Both looping shortcuts count as failures, so the exit code is 2.
    EXPECT_EQ(code, 2u) << "the number of entries marked to run that did not start";
    ASSERT_TRUE(e2e::WaitUntilNoProcessIn(folder_));
    const auto records = Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(EndsWith(records[0].commandLine, L" after"));
}
