// Batch runs as a shortcut or the shell starts them: TOLVANE.EXE -p FILE, with the probe as
// the program and as the associated program of a document type the test registers.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/test_files.h"
#include "platform/ansi.h"
#include "platform/registry.h"
#include "platform/unique.h"
#include "tests/e2e/driver.h"
#include "tolvane/launchlist/data_file_codec.h"
#include "tolvane/resources/resource.h"

namespace launchlist = tolvane::launchlist;
using launchlist::LaunchEntry;

namespace {

const wchar_t kMainClass[] = L"TolvaneMainWindow";
const wchar_t kNode[] = L"Software\\VB and VBA Program Settings\\Morvik";
const wchar_t kDocExtension[] = L".tvprobe";
const wchar_t kDocClass[] = L"tvprobefile";

class Batch : public testing::Test {
protected:
    void SetUp() override {
        platform::DeleteTree(HKEY_CURRENT_USER, kNode);
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        folder_ = std::wstring(temp) + L"tolvane batch " + std::to_wstring(GetCurrentProcessId()) + L"\\";
        CreateDirectoryW(folder_.c_str(), nullptr);
        CreateDirectoryW((folder_ + L"work").c_str(), nullptr);
        probe_ = folder_ + L"PROBE.EXE";
        CopyFileW((e2e::TestFolder() + L"\\PROBE.EXE").c_str(), probe_.c_str(), FALSE);
        log_ = folder_ + L"probe.log";
        SetEnvironmentVariableW(L"TOLVANE_PROBE_LOG", log_.c_str());
        RegisterDocumentType();
    }

    void TearDown() override {
        platform::DeleteTree(HKEY_CLASSES_ROOT, kDocExtension);
        platform::DeleteTree(HKEY_CLASSES_ROOT, kDocClass);
        SetEnvironmentVariableW(L"TOLVANE_PROBE_LOG", nullptr);
        platform::DeleteTree(HKEY_CURRENT_USER, kNode);
        testfiles::RemoveTree(folder_);
    }


    void RegisterDocumentType() {
        platform::UniqueKey key;
        platform::CreateKey(HKEY_CLASSES_ROOT, kDocExtension, key);
        platform::WriteStringValue(key.get(), L"", kDocClass);
        platform::CreateKey(HKEY_CLASSES_ROOT, std::wstring(kDocClass) + L"\\shell\\open\\command", key);
        platform::WriteStringValue(key.get(), L"", L"\"" + probe_ + L"\" \"%1\"");
    }

    std::wstring File(const std::wstring& name, const std::string& content = "x") const {
        const std::wstring path = folder_ + name;
        platform::UniqueFile f(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        DWORD written;
        WriteFile(f.get(), content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
        return path;
    }

    // A version above the program's makes the reader ask before it reads the rows.
    std::wstring DataFile(const std::wstring& name, const std::vector<LaunchEntry>& rows, bool newer = false) const {
        launchlist::Encoded encoded = launchlist::EncodeDataFile(rows, false, platform::ToAnsi);
        if (newer) encoded.bytes[2] = static_cast<char>(launchlist::kFormatVersion + 1);
        return File(name, encoded.bytes);
    }

    // Starts TOLVANE with the arguments, answers no box, and waits for its end.
    void RunToEnd(const std::wstring& arguments) {
        e2e::Program tolvane = e2e::Program::Start(L"TOLVANE.EXE", arguments);
        DWORD code = 99;
        ASSERT_TRUE(tolvane.WaitForExit(e2e::kDefaultTimeoutMs, &code)) << "still running";
        EXPECT_EQ(code, 0u);
    }

    std::vector<e2e::ProbeRecord> Records() const { return e2e::ReadProbeLog(log_); }

    std::wstring folder_, probe_, log_;
};

bool EndsWith(const std::wstring& text, const std::wstring& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The first column of the list view of the main window, as sorted here.
std::vector<std::wstring> ShownPaths(HWND window) {
    HWND listView = FindWindowExW(window, nullptr, L"SysListView32", nullptr);
    std::vector<std::wstring> paths;
    for (const auto& row : e2e::ReadListView(listView, 1)) paths.push_back(row[0]);
    std::sort(paths.begin(), paths.end());
    return paths;
}

bool WaitForShownPaths(HWND window, const std::vector<std::wstring>& expected) {
    for (DWORD waited = 0; waited < e2e::kDefaultTimeoutMs; waited += 50) {
        if (ShownPaths(window) == expected) return true;
        Sleep(50);
    }
    return ShownPaths(window) == expected;
}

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
    const std::wstring list = DataFile(L"list.tvd", {
        {probe_, work, L"a1 a2", launchlist::kNormal, launchlist::kRun},
        {probe_, L"", L"", launchlist::kMaximised, launchlist::kRun},
        {docOne, L"", L"", launchlist::kMinimised, launchlist::kRun},
        {docTwo, work, L"-x", launchlist::kNormal, launchlist::kRun},
        {probe_, L"", L"stopped", launchlist::kNormal, launchlist::kStop},
        {probe_, L"", L"unknown state", 5, launchlist::kRun},
    });
    RunToEnd(L"-p " + list);
    ASSERT_TRUE(e2e::WaitForProbeRecords(log_, 4));
    Sleep(300);  // anything started by mistake would have recorded by now
    const auto records = Records();
    ASSERT_EQ(records.size(), 4u);

    const e2e::ProbeRecord* withArguments = FindRecord(records, L" a1 a2");
    ASSERT_NE(withArguments, nullptr);
    EXPECT_EQ(withArguments->currentFolder, work);
    EXPECT_EQ(withArguments->showCommand, 5);

    const e2e::ProbeRecord* bare = FindRecord(records, L"PROBE.EXE\"");
    ASSERT_NE(bare, nullptr) << "a program without arguments receives none";
    EXPECT_EQ(bare->currentFolder + L"\\", folder_) << "an empty working folder gives the file's folder";
    EXPECT_EQ(bare->showCommand, 3);

    const e2e::ProbeRecord* document = FindRecord(records, L"\"" + docOne + L"\"");
    ASSERT_NE(document, nullptr) << "a document path with a blank arrives as one quoted parameter";
    EXPECT_EQ(document->showCommand, 7);

    const e2e::ProbeRecord* documentWithArguments = FindRecord(records, L"-x \"" + docTwo + L"\"");
    ASSERT_NE(documentWithArguments, nullptr);
    EXPECT_EQ(documentWithArguments->currentFolder, work);
}

TEST_F(Batch, EveryEntryStartsBeforeOneSummaryOfTheFailedAndTheirCountIsTheExitCode) {
    const std::wstring missingOne = folder_ + L"deleted.exe";
    const std::wstring missingTwo = folder_ + L"gone\\also deleted.exe";
    const std::wstring list = DataFile(L"list.tvd", {
        {probe_, L"", L"first", launchlist::kNormal, launchlist::kRun},
        {missingOne, L"", L"", launchlist::kNormal, launchlist::kRun},
        {probe_, L"", L"third", launchlist::kNormal, launchlist::kRun},
        {missingTwo, L"", L"", launchlist::kNormal, launchlist::kRun},
        {probe_, L"", L"last", launchlist::kNormal, launchlist::kRun},
        {folder_ + L"not run.exe", L"", L"", launchlist::kNormal, launchlist::kStop},
    });
    e2e::Program tolvane = e2e::Program::Start(L"TOLVANE.EXE", L"-p \"" + list + L"\"");
    auto shown = e2e::WaitForMessageBox(tolvane.ProcessId());
    ASSERT_TRUE(shown);
    // While the box is still up: no start waited for it.
    ASSERT_TRUE(e2e::WaitForProbeRecords(log_, 3));
    const auto records = Records();
    EXPECT_EQ(records.size(), 3u);
    for (const wchar_t* tail : {L" first", L" third", L" last"}) EXPECT_NE(FindRecord(records, tail), nullptr) << tail;
    EXPECT_EQ(shown->title, L"Tolvane");
    EXPECT_EQ(shown->text, L"次の項目を起動できませんでした。\n\n" + missingOne + L"\nファイルが存在しません。\n\n" +
                               missingTwo + L"\nファイルが存在しません。");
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
    const std::wstring list = DataFile(L"self.tvd", {
        {probe_, L"", L"ran", launchlist::kNormal, launchlist::kRun},
        {tolvanePath, L"", L"-p \"" + listPath + L"\"", launchlist::kNormal, launchlist::kRun},
    });
    e2e::Program tolvane = e2e::Program::Start(L"TOLVANE.EXE", L"-p \"" + list + L"\"");
    DWORD code = 99;
    ASSERT_TRUE(tolvane.WaitForExit(e2e::kDefaultTimeoutMs, &code));
    EXPECT_EQ(code, 0u) << "the second run started; it is the one that refuses";
    // The second run names the list in its summary and runs nothing.
    auto shown = e2e::WaitForMessageBox(0);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->text, L"次の項目を起動できませんでした。\n\n" + listPath +
                               L"\nこのデータファイルは呼び出し元で一括起動中のため、もう一度は起動しません。");
    ASSERT_TRUE(e2e::Press(shown->window, IDOK));
    ASSERT_TRUE(e2e::WaitUntilGone(shown->window));
    Sleep(500);
    EXPECT_EQ(Records().size(), 1u);
    EXPECT_FALSE(e2e::WaitForMessageBox(0, 300)) << "no third level";
}

TEST_F(Batch, UsageBoxForEachSwitch) {
    for (const wchar_t* arguments : {L"/?", L"-?", L"-h"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(arguments)));
        e2e::Program tolvane = e2e::Program::Start(L"TOLVANE.EXE", arguments);
        auto shown = e2e::WaitForMessageBox(tolvane.ProcessId());
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->title, L"Tolvane");
        EXPECT_EQ(shown->text.rfind(L"使い方:", 0), 0u) << testing::PrintToString(shown->text);
        for (const wchar_t* part : {L"TOLVANE.EXE -p ファイル", L"32768", L"32769"})
            EXPECT_NE(shown->text.find(part), std::wstring::npos) << testing::PrintToString(std::wstring(part));
        EXPECT_TRUE(e2e::FindTopLevelWindows(tolvane.ProcessId(), kMainClass).empty()) << "no editor";
        ASSERT_TRUE(e2e::Press(shown->window, IDOK));
        DWORD code = 99;
        ASSERT_TRUE(tolvane.WaitForExit(e2e::kDefaultTimeoutMs, &code));
        EXPECT_EQ(code, 0u);
    }
}

TEST_F(Batch, CommandLineTable) {
    const std::wstring list = DataFile(L"my list.tvd", {{probe_, L"", L"ran", launchlist::kNormal, launchlist::kRun}});
    struct Case {
        std::wstring arguments;
        size_t starts;
        DWORD exitCode;  // no data file: 32768
    };
    const Case cases[] = {
        {L"-p \"" + list + L"\"", 1, 0},
        {L"-P \"" + list + L"\"", 1, 0},
        {L"-p " + list, 1, 0},  // unquoted, with a blank in the name
        {L"   -p " + list + L"   ", 1, 0},
        {L"-p", 0, 32768},
        {L"-p " + folder_ + L"work", 0, 32768},
        {L"-p " + folder_ + L"missing.tvd", 0, 32768},
        {L"-p" + list, 0, 32768},          // glued: the first character of the name is dropped
        {L"-p  " + list, 0, 32768},        // two blanks: the name starts with a blank
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        DeleteFileW(log_.c_str());
        platform::DeleteTree(HKEY_CURRENT_USER, kNode);
        e2e::Program tolvane = e2e::Program::Start(L"TOLVANE.EXE", c.arguments);
        DWORD code = 99;
        ASSERT_TRUE(tolvane.WaitForExit(e2e::kDefaultTimeoutMs, &code)) << "a batch run never stays";
        EXPECT_EQ(code, c.exitCode);
        EXPECT_TRUE(e2e::FindTopLevelWindows(tolvane.ProcessId(), L"#32770").empty());
        if (c.starts > 0) {
            ASSERT_TRUE(e2e::WaitForProbeRecords(log_, c.starts));
        } else {
            Sleep(200);
        }
        EXPECT_EQ(Records().size(), c.starts);
        // Every batch run writes the version.
        platform::UniqueKey data = platform::OpenKey(HKEY_CURRENT_USER, std::wstring(kNode) + L"\\Tolvane\\Data");
        ASSERT_TRUE(data);
        EXPECT_EQ(platform::ReadStringValue(data.get(), L"Version"), L"102");
    }
}

TEST_F(Batch, ANotDataFileShowsItsMessageAndStartsNothing) {
    const std::wstring notData = File(L"not data.tvd", "tv\x64\0\0\0");
    e2e::Program tolvane = e2e::Program::Start(L"TOLVANE.EXE", L"-p \"" + notData + L"\"");
    auto shown = e2e::WaitForMessageBox(tolvane.ProcessId());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->text, L"Tolvaneのデータファイルではありません。");
    e2e::Press(shown->window, IDOK);
    ASSERT_TRUE(tolvane.WaitForExit());
    EXPECT_TRUE(Records().empty());
}

TEST_F(Batch, RunsWhileTheEditorIsOpenAndWhileAnotherRunAsks) {
    const std::wstring asking =
        DataFile(L"newer.tvd", {{probe_, L"", L"held", launchlist::kNormal, launchlist::kRun}}, true);
    const std::wstring list = DataFile(L"list.tvd", {{probe_, L"", L"ran", launchlist::kNormal, launchlist::kRun}});
    e2e::Program editor = e2e::Program::Start(L"TOLVANE.EXE", L"");
    ASSERT_NE(e2e::WaitForMainWindow(editor.ProcessId(), kMainClass), nullptr);
    e2e::Program held = e2e::Program::Start(L"TOLVANE.EXE", L"-p \"" + asking + L"\"");
    const auto question = e2e::WaitForMessageBox(held.ProcessId());
    ASSERT_TRUE(question);
    EXPECT_EQ(question->text,
              L"現在より新しいバージョンで作成されています。\n正しく読み込まれない場合がありますが、開きますか？");

    RunToEnd(L"-p " + list);
    ASSERT_TRUE(e2e::WaitForProbeRecords(log_, 1));
    EXPECT_NE(FindRecord(Records(), L" ran"), nullptr);

    ASSERT_TRUE(e2e::Press(question->window, IDYES));
    ASSERT_TRUE(held.WaitForExit());
    ASSERT_TRUE(e2e::WaitForProbeRecords(log_, 2));
    EXPECT_NE(FindRecord(Records(), L" held"), nullptr);
    EXPECT_TRUE(editor.Running());
    EXPECT_TRUE(e2e::FindTopLevelWindows(editor.ProcessId(), L"#32770").empty()) << "the editor was not involved";
}

TEST_F(Batch, ADataFileNamedWhileTheEditorIsOpenOpensThere) {
    DataFile(L"handed.tvd", {{L"C:\\HANDED.EXE", L"", L"", launchlist::kNormal, launchlist::kStop}});
    e2e::Program editor = e2e::Program::Start(L"TOLVANE.EXE", L"");
    HWND window = e2e::WaitForMainWindow(editor.ProcessId(), kMainClass);
    ASSERT_NE(window, nullptr);
    ShowWindow(window, SW_MINIMIZE);

    // As a double-click in the list's folder starts it: the name is relative to the second start.
    e2e::Program second = e2e::Program::Start(L"TOLVANE.EXE", L"\"handed.tvd\"", folder_);
    DWORD code = 99;
    ASSERT_TRUE(second.WaitForExit(e2e::kDefaultTimeoutMs, &code));
    EXPECT_EQ(code, 0u);
    EXPECT_TRUE(WaitForShownPaths(window, {L"C:\\HANDED.EXE"}));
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
    HWND window = e2e::WaitForMainWindow(editor.ProcessId(), kMainClass);
    ASSERT_NE(window, nullptr);
    // The user adds a row.
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(GetDlgItem(window, IDC_TXT_PRAC_PATH), WM_SETTEXT, 0,
                        reinterpret_cast<LPARAM>(L"C:\\ADDED.EXE"), SMTO_ABORTIFHUNG, 5000, &ignored);
    e2e::PostCommand(window, IDC_CMD_ADDITION);
    const std::vector<std::wstring> changed = {L"C:\\ADDED.EXE", L"C:\\FIRST.EXE"};
    ASSERT_TRUE(WaitForShownPaths(window, changed));

    const struct {
        int answer;
        std::vector<std::wstring> shown;
    } answers[] = {{IDCANCEL, changed}, {IDNO, {L"C:\\HANDED.EXE"}}};
    for (const auto& a : answers) {
        SCOPED_TRACE(a.answer);
        e2e::Program second = e2e::Program::Start(L"TOLVANE.EXE", L"\"" + handed + L"\"");
        const auto question = e2e::WaitForMessageBox(editor.ProcessId());
        ASSERT_TRUE(question);
        EXPECT_EQ(question->text, L"リストの内容が変更されています。\n保存しますか？");
        EXPECT_EQ(e2e::ButtonIds(question->window), (std::vector<int>{IDYES, IDNO, IDCANCEL}));
        ASSERT_TRUE(second.WaitForExit()) << "the second start does not wait for the answer";
        ASSERT_TRUE(e2e::Press(question->window, a.answer));
        ASSERT_TRUE(e2e::WaitUntilGone(question->window));
        Sleep(300);  // a file opened by mistake would show by now
        EXPECT_TRUE(WaitForShownPaths(window, a.shown));
    }
    EXPECT_TRUE(e2e::FindTopLevelWindows(editor.ProcessId(), L"#32770").empty());
}

TEST_F(Batch, ADataFileNamedAloneOpensInTheWindow) {
    const std::wstring list = DataFile(L"my list.tvd", {
        {L"C:\\B.EXE", L"C:\\", L"", launchlist::kMinimised, launchlist::kStop},
        {L"C:\\A.EXE", L"", L"-x", 7, launchlist::kRun},
    });
    e2e::Program tolvane = e2e::Program::Start(L"TOLVANE.EXE", L"\"" + list + L"\"");
    HWND window = e2e::WaitForMainWindow(tolvane.ProcessId(), kMainClass);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(e2e::WindowText(window), L"Tolvane");
    HWND listView = FindWindowExW(window, nullptr, L"SysListView32", nullptr);
    ASSERT_NE(listView, nullptr);
    const auto rows = e2e::ReadListView(listView, 5);
    ASSERT_EQ(rows.size(), 2u);
    // Sorted on the path, ascending; an unknown window state shows an empty cell.
    EXPECT_EQ(rows[0], (std::vector<std::wstring>{L"C:\\A.EXE", L"", L"-x", L"", L"実行"}));
    EXPECT_EQ(rows[1], (std::vector<std::wstring>{L"C:\\B.EXE", L"C:\\", L"", L"最小化", L"停止"}));
    EXPECT_TRUE(Records().empty());
}

TEST_F(Batch, ANamedFileThatIsNoDataFileLeavesAnEmptyWindow) {
    const std::wstring notData = File(L"x.tvd", "hello");
    e2e::Program tolvane = e2e::Program::Start(L"TOLVANE.EXE", notData);
    auto shown = e2e::WaitForMessageBox(tolvane.ProcessId());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->text, L"Tolvaneのデータファイルではありません。");
    e2e::Press(shown->window, IDOK);
    HWND window = e2e::WaitForMainWindow(tolvane.ProcessId(), kMainClass);
    ASSERT_NE(window, nullptr);
    HWND listView = FindWindowExW(window, nullptr, L"SysListView32", nullptr);
    EXPECT_TRUE(e2e::ReadListView(listView, 5).empty());
}
