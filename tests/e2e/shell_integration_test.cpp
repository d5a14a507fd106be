// The shell integration of the real TOLVANE, used as a user uses it: the type registered from
// the File menu and a data file then opened through the shell; a shortcut made through the
// input boxes and then started through the shell, which runs the list's entries (the probe).
#include <windows.h>
#include <gtest/gtest.h>
#include <shellapi.h>
#include <shlobj.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/test_files.h"
#include "platform/ansi.h"
#include "platform/registry.h"
#include "platform/unique.h"
#include "tests/e2e/driver.h"
#include "tolvane/launchlist/data_file_codec.h"
#include "tolvane/resources/resource.h"

namespace launchlist = tolvane::launchlist;
using launchlist::LaunchEntry;
using testfiles::ReadBytes;
using testfiles::WriteBytes;

namespace {

// FindWindowW on this class tells whether any TOLVANE is running.
const wchar_t kMainClass[] = L"TolvaneMainWindow";
// Removed before and after each test, so every TOLVANE start finds no stored settings.
const wchar_t kNode[] = L"Software\\VB and VBA Program Settings\\Morvik";
// Clean removes ".tvd" and "tvdfile" both here and through HKEY_CLASSES_ROOT, so a registration
// left in either place does not carry into the next test.
const wchar_t kUserClasses[] = L"Software\\Classes\\";
using e2e::PollUntil;

// True only for an existing file; a folder or an absent path gives false.
bool FileExists(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The bytes of a data file holding the rows, encoded with the same ANSI conversion the platform
// code provides.
std::string Encoded(const std::vector<LaunchEntry>& rows) {
    return launchlist::EncodeDataFile(rows, false, platform::ToAnsi).bytes;
}


// Wine lets every program write the machine's classes, so the template goes beside them.
std::wstring TemplatePath() {
    wchar_t folder[MAX_PATH] = {};
    GetWindowsDirectoryW(folder, MAX_PATH);
    return std::wstring(folder) + L"\\ShellNew\\TOLVANE.TVD";
}

// The key's default value, or nullopt when the key does not open; HKEY_CLASSES_ROOT shows per-user
// and machine registrations alike.
std::optional<std::wstring> ClassesValue(const std::wstring& key) {
    platform::UniqueKey k = platform::OpenKey(HKEY_CLASSES_ROOT, key);
    if (!k) return std::nullopt;
    return platform::ReadStringValue(k.get(), L"");
}

// A process started by the test or by the shell; killed when the test leaves it running.
class Started {
public:
    // Takes ownership of the handle; with a null handle ProcessId gives 0 and WaitForExit gives
    // false.
    explicit Started(HANDLE process) : process_(process) {}
    Started(Started&&) = default;
    ~Started() {
        // Only a process still running, where a zero wait times out, is ended with code 1, and it
        // is waited for so TearDown can remove the folder it ran from.
        if (process_ && WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT) {
            TerminateProcess(process_.get(), 1);
            WaitForSingleObject(process_.get(), e2e::kDefaultTimeoutMs);
        }
    }
    DWORD ProcessId() const { return process_ ? GetProcessId(process_.get()) : 0; }
    bool WaitForExit() const {
        return process_ && WaitForSingleObject(process_.get(), e2e::kDefaultTimeoutMs) == WAIT_OBJECT_0;
    }

private:
    platform::UniqueHandle process_;
};

// The program at a full path, with the arguments after its quoted name.
Started StartAt(const std::wstring& program, const std::wstring& arguments) {
    // "C:\\T\\Tolvane.exe" with the argument "\"x.tvd\"" gives "\"C:\\T\\Tolvane.exe\" \"x.tvd\"";
    // the quotes keep the blanks of the test folder from splitting the name. CreateProcessW may
    // write into this buffer, hence a non-const string.
    std::wstring commandLine = L"\"" + program + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &info))
        return Started(nullptr);
    // Only the process handle is kept.
    CloseHandle(info.hThread);
    return Started(info.hProcess);
}

// What the shell does on a double-click: the file's "open" verb. The process is known only when
// the shell started it itself (a shortcut is handed on, and the start is not reported back).
std::optional<Started> ShellOpen(const std::wstring& file) {
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    // NOCLOSEPROCESS asks for hProcess, FLAG_NO_UI keeps the shell from showing an error box that
    // would block the test, and NOASYNC makes the call finish its work before it returns.
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    info.lpVerb = L"open";
    info.lpFile = file.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&info)) return std::nullopt;
    // hProcess stays null when the shell started nothing itself; the Started then gives a
    // ProcessId of 0.
    return Started(info.hProcess);
}

// TOLVANE has its main window for its whole life; a batch run's stays hidden.
bool TolvaneRuns() { return FindWindowW(kMainClass, nullptr) != nullptr; }

// Posted, so the program handles Exit in its own loop; the assertion fails when it has not ended
// within the default timeout.
void Exit(HWND window, const Started& program) {
    e2e::PostCommand(window, IDM_FILE_EXIT);
    ASSERT_TRUE(program.WaitForExit());
}

class ShellIntegration : public testing::Test {
protected:
    void SetUp() override {
        // Leftovers of an earlier run that stopped halfway are removed before anything is made.
        Clean();
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        // Blanks and double-byte characters in the program's folder.
        folder_ = std::wstring(temp) + L"ツール 置き場 " + std::to_wstring(GetCurrentProcessId()) + L"\\";
        testfiles::RemoveTree(folder_);
        ASSERT_TRUE(CreateDirectoryW(folder_.c_str(), nullptr));
        // The real extension in lower case: the registration still names ".EXE".
        program_ = folder_ + L"Tolvane.exe";
        ASSERT_TRUE(CopyFileW((e2e::TestFolder() + L"\\TOLVANE.EXE").c_str(), program_.c_str(), FALSE));
        probe_ = folder_ + L"PROBE.EXE";
        ASSERT_TRUE(CopyFileW((e2e::TestFolder() + L"\\PROBE.EXE").c_str(), probe_.c_str(), FALSE));
        log_ = folder_ + L"probe.log";
        // Probes started with this process's environment, through TOLVANE or the shell, log into
        // the test's own folder.
        SetEnvironmentVariableW(L"TOLVANE_PROBE_LOG", log_.c_str());
    }
    void TearDown() override {
        // Unset again, so later probes fall back to the log beside their own program.
        SetEnvironmentVariableW(L"TOLVANE_PROBE_LOG", nullptr);
        Clean();
        testfiles::RemoveTree(folder_);
    }

    static void Clean() {
        platform::DeleteTree(HKEY_CURRENT_USER, kNode);
        for (const wchar_t* key : {L".tvd", L"tvdfile"}) {
            platform::DeleteTree(HKEY_CLASSES_ROOT, key);
            platform::DeleteTree(HKEY_CURRENT_USER, kUserClasses + std::wstring(key));
        }
        // Clearing the attributes lets DeleteFileW remove a read-only template; neither result is
        // checked, since often there is no template.
        SetFileAttributesW(TemplatePath().c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(TemplatePath().c_str());
    }

    std::wstring folder_, program_, probe_, log_;
};

}  // namespace

TEST_F(ShellIntegration, RegisteredTypeOpensADataFileFromTheShellAndUnregisters) {
    // The registration is expected to name the program with ".EXE" in upper case, though the copy
    // is named "Tolvane.exe".
    const std::wstring registeredPath = folder_ + L"Tolvane.EXE";
    {
        Started tolvane = StartAt(program_, L"");
        HWND window = e2e::WaitForMainWindow(tolvane.ProcessId(), kMainClass);
        ASSERT_NE(window, nullptr);
        e2e::PostCommand(window, IDM_FILE_ASSOCIATION);
        // The keys are checked only once the template has appeared.
        ASSERT_TRUE(PollUntil(e2e::kDefaultTimeoutMs, [&] { return FileExists(TemplatePath()); }));
        EXPECT_EQ(ClassesValue(L".tvd"), L"tvdfile");
        EXPECT_EQ(ClassesValue(L"tvdfile\\DefaultIcon"), registeredPath + L",1");
        EXPECT_EQ(ClassesValue(L"tvdfile\\shell\\open\\command"), L"\"" + registeredPath + L"\" \"%1\"");
        // The length 6 keeps the three NULs after "TVd" in the string.
        EXPECT_EQ(ReadBytes(TemplatePath()), std::string("TVd\0\0\0", 6));
        // No dialog left: the registration raised no error box.
        EXPECT_TRUE(e2e::FindTopLevelWindows(tolvane.ProcessId(), L"#32770").empty());
        Exit(window, tolvane);
    }

    // The blank in the name checks that the quoted "%1" of the open command passes the path whole.
    const std::wstring list = folder_ + L"my list.tvd";
    // Rows are program, folder, arguments, show and run state; opening only reads them, and the
    // empty probe log below shows that the probe row did not run.
    WriteBytes(list, Encoded({
        {L"C:\\B.EXE", L"C:\\", L"", launchlist::kMinimised, launchlist::kStop},
        {probe_, L"", L"-x", launchlist::kNormal, launchlist::kRun},
    }));
    {
        std::optional<Started> shellStarted = ShellOpen(list);
        ASSERT_TRUE(shellStarted) << "the shell found no program for the data file";
        // The reference lives as long as shellStarted, up to the end of the block, where a process
        // still running is ended.
        const Started& opened = *shellStarted;
        ASSERT_NE(opened.ProcessId(), 0u);
        HWND window = e2e::WaitForMainWindow(opened.ProcessId(), kMainClass);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(e2e::WindowText(window), L"my list.tvd - Tolvane");
        HWND listView = FindWindowExW(window, nullptr, L"SysListView32", nullptr);
        ASSERT_NE(listView, nullptr);
        // Five columns per row, as displayed: kMinimised reads 最小化, kNormal 普通, kStop 停止 and kRun
        // 実行.
        const auto rows = e2e::ReadListView(listView, 5);
        ASSERT_EQ(rows.size(), 2u) << "the file is read into the list";
        EXPECT_EQ(rows[0], (std::vector<std::wstring>{L"C:\\B.EXE", L"C:\\", L"", L"最小化", L"停止"}));
        EXPECT_EQ(rows[1], (std::vector<std::wstring>{probe_, L"", L"-x", L"普通", L"実行"}));
        EXPECT_TRUE(e2e::ReadProbeLog(log_).empty()) << "opening is not a batch run";

        // The item starts checked, so the next click unregisters.
        e2e::PostCommand(window, IDM_FILE_ASSOCIATION);
        ASSERT_TRUE(PollUntil(e2e::kDefaultTimeoutMs, [&] { return !FileExists(TemplatePath()); }));
        EXPECT_FALSE(platform::OpenKey(HKEY_CLASSES_ROOT, L".tvd"));
        EXPECT_FALSE(platform::OpenKey(HKEY_CLASSES_ROOT, L"tvdfile"));
        EXPECT_TRUE(e2e::FindTopLevelWindows(opened.ProcessId(), L"#32770").empty());
        Exit(window, opened);
    }
}

namespace {

// The dialog, its caption, the texts of its prompt and answer field, and its button captions in
// order.
struct InputBoxShown {
    HWND box;
    std::wstring title, prompt, field;
    std::vector<std::wstring> buttons;
};

// The next input box of the process, once the one before it has gone.
std::optional<InputBoxShown> WaitForInputBox(DWORD processId) {
    // Found by the same wait as a message box; the prompt and the proposed answer are read through
    // IDC_INPUT_PROMPT and IDC_INPUT_ANSWER.
    auto shown = e2e::WaitForMessageBox(processId);
    if (!shown) return std::nullopt;
    return InputBoxShown{shown->window, shown->title, e2e::WindowText(GetDlgItem(shown->window, IDC_INPUT_PROMPT)),
                         e2e::WindowText(GetDlgItem(shown->window, IDC_INPUT_ANSWER)), e2e::ButtonTexts(shown->window)};
}

void Answer(const InputBoxShown& shown, const std::optional<std::wstring>& typed) {
    // Without a typed text the proposed answer is kept; with one it replaces the field before OK.
    // SMTO_ABORTIFHUNG and five seconds keep a hung program from blocking the test.
    if (typed) {
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(GetDlgItem(shown.box, IDC_INPUT_ANSWER), WM_SETTEXT, 0,
                            reinterpret_cast<LPARAM>(typed->c_str()), SMTO_ABORTIFHUNG, 5000, &ignored);
    }
    ASSERT_TRUE(e2e::Press(shown.box, IDOK));
    ASSERT_TRUE(e2e::WaitUntilGone(shown.box));
}

}  // namespace

TEST_F(ShellIntegration, ShortcutMadeThroughTheInputBoxesRunsItsList) {
    const std::wstring list = folder_ + L"my list.tvd";
    WriteBytes(list, Encoded({
        {probe_, L"", L"ran", launchlist::kNormal, launchlist::kRun},
        {probe_, L"", L"stopped", launchlist::kNormal, launchlist::kStop},
    }));
    // The name in upper-case ".LNK" as the success notice gives it.
    const std::wstring link = folder_ + L"my list.LNK";
    {
        // Started with the list, so the name question proposes "my list" and the file question the
        // list's path.
        Started tolvane = StartAt(program_, L"\"" + list + L"\"");
        HWND window = e2e::WaitForMainWindow(tolvane.ProcessId(), kMainClass);
        ASSERT_NE(window, nullptr);
        e2e::PostCommand(window, IDM_FILE_SHORTCUT);
        const std::vector<std::wstring> okCancel{L"OK", L"キャンセル"};
        const std::vector<std::wstring> withBrowse{L"OK", L"キャンセル", L"参照(&R)..."};
        const struct {
            std::wstring prompt, defaultAnswer;
            std::vector<std::wstring> buttons;
        } questions[] = {
            {L"作成するショートカット名を入力してください。", L"my list", okCancel},
            {L"ショートカットを置くフォルダを入力してください。", folder_, withBrowse},
            {L"実行するファイルを入力してください。", list, okCancel},
        };
        // Each question is accepted as proposed, so the shortcut lands in folder_ and runs the
        // list.
        for (const auto& q : questions) {
            SCOPED_TRACE(testing::PrintToString(q.prompt));
            const auto shown = WaitForInputBox(tolvane.ProcessId());
            ASSERT_TRUE(shown);
            EXPECT_EQ(shown->title, L"Tolvane");
            EXPECT_EQ(shown->prompt, q.prompt);
            EXPECT_EQ(shown->field, q.defaultAnswer);
            EXPECT_EQ(shown->buttons, q.buttons);
            Answer(*shown, std::nullopt);
        }
        const auto made = e2e::WaitForMessageBox(tolvane.ProcessId());
        ASSERT_TRUE(made) << "success says where the shortcut is";
        EXPECT_EQ(made->title, L"Tolvane");
        EXPECT_EQ(made->text, L"ショートカットを作成しました。\n" + link);
        EXPECT_EQ(e2e::ButtonIds(made->window), std::vector<int>{IDOK});
        EXPECT_EQ(e2e::MessageBoxIcon(made->window), e2e::BoxIcon::Information);
        EXPECT_TRUE(FileExists(link));
        ASSERT_TRUE(e2e::Press(made->window, IDOK));
        ASSERT_TRUE(e2e::WaitUntilGone(made->window));
        EXPECT_TRUE(e2e::FindTopLevelWindows(tolvane.ProcessId(), L"#32770").empty());
        // Closed, so that the only main window left to watch is the batch run's.
        Exit(window, tolvane);
    }

    // A TOLVANE still open would keep TolvaneRuns true and hide whether the batch run ended.
    ASSERT_FALSE(TolvaneRuns());
    ASSERT_TRUE(ShellOpen(link)) << "the shell could not start the shortcut";
    // One record means the batch run has started its entry; what follows waits for everything to
    // end.
    ASSERT_TRUE(e2e::WaitForProbeRecords(log_, 1));
    EXPECT_TRUE(PollUntil(e2e::kDefaultTimeoutMs, [] { return !TolvaneRuns(); })) << "a batch run ends by itself";
    // The program and the probe both lie in the folder: the run and all it started are over.
    ASSERT_TRUE(e2e::WaitUntilNoProcessIn(folder_));
    const auto records = e2e::ReadProbeLog(log_);
    ASSERT_EQ(records.size(), 1u) << "only the entry marked to run starts";
    // The probe logs its own command line; its last four characters are " ran", the arguments of
    // the one row marked to run.
    EXPECT_EQ(records[0].commandLine.substr(records[0].commandLine.size() - 4), L" ran");
    EXPECT_TRUE(e2e::FindTopLevelWindows(0, kMainClass).empty());
}

TEST_F(ShellIntegration, MissingFolderIsReportedAndCancelMakesNothing) {
    Started tolvane = StartAt(program_, L"");
    HWND window = e2e::WaitForMainWindow(tolvane.ProcessId(), kMainClass);
    ASSERT_NE(window, nullptr);

    e2e::PostCommand(window, IDM_FILE_SHORTCUT);
    auto shown = WaitForInputBox(tolvane.ProcessId());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->field, L"") << "an untitled list offers no name";
    // A name typed over the empty proposal; the folder answered next does not exist, which is
    // refused only after the second question.
    Answer(*shown, L"Run all");
    shown = WaitForInputBox(tolvane.ProcessId());
    ASSERT_TRUE(shown);
    Answer(*shown, folder_ + L"missing");
    const auto message = e2e::WaitForMessageBox(tolvane.ProcessId());
    ASSERT_TRUE(message);
    EXPECT_EQ(message->title, L"Tolvane");
    // The error names the folder exactly as it was typed.
    EXPECT_EQ(message->text, L"ショートカットが作成できません。\nフォルダ " + folder_ + L"missing が存在しません。");
    EXPECT_EQ(e2e::ButtonIds(message->window), std::vector<int>{IDOK});
    EXPECT_EQ(e2e::MessageBoxIcon(message->window), e2e::BoxIcon::Error);
    ASSERT_TRUE(e2e::Press(message->window, IDOK));
    ASSERT_TRUE(e2e::WaitUntilGone(message->window));

    // A new start of the command begins again at the name question; Cancel there must end the
    // whole sequence.
    e2e::PostCommand(window, IDM_FILE_SHORTCUT);
    shown = WaitForInputBox(tolvane.ProcessId());
    ASSERT_TRUE(shown);
    ASSERT_TRUE(e2e::Press(shown->box, IDCANCEL));
    ASSERT_TRUE(e2e::WaitUntilGone(shown->box));
    // Cancel has been handled once the program takes a message; a second question would exist
    // by then, if not yet shown.
    ASSERT_TRUE(e2e::WaitUntilAnswering(window));
    // No dialog of the process remains, so Cancel asked nothing more.
    EXPECT_TRUE(e2e::FindAllTopLevelWindows(tolvane.ProcessId(), L"#32770").empty());
    // The refused first attempt left no shortcut under the name typed then.
    EXPECT_FALSE(FileExists(folder_ + L"Run all.LNK"));
    Exit(window, tolvane);
}
