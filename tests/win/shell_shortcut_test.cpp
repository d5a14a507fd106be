// The shortcut command on the main window with its questions answered from a script, the shortcut files
// it writes read back through the shell's link object, and the real input box driven in-process.
#include <windows.h>
#include <gtest/gtest.h>

#include <memory>
#include <objbase.h>
#include <shlobj.h>

#include <algorithm>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "tests/test_files.h"
#include "platform/prompts.h"
#include "platform/text.h"
#include "platform/unique.h"
#include "tests/win/support.h"
#include "tolvane/resources/resource.h"
#include "tolvane/shell/program_path.h"
#include "tolvane/shell/shortcut.h"
#include "tolvane/startup/command_line_rules.h"
#include "tolvane/window/frm_main.h"

namespace shell = tolvane::shell;
namespace startup = tolvane::startup;
namespace window = tolvane::window;

namespace {

const wchar_t kAskName[] = L"作成するショートカット名を入力してください。";
const wchar_t kAskFolder[] = L"作成するフォルダを入力してください。";
const wchar_t kAskDataFile[] = L"実行するファイルを入力してください。";
const wchar_t kCannotMake[] = L"ショートカットが作成できません。";

std::wstring ExpectedProgramPath() {
    wchar_t module[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, module, MAX_PATH);
    const std::wstring path(module, length);
    return path.substr(0, path.rfind(L'.')) + L".EXE";
}

std::wstring ExpectedWorkingFolder() {
    const std::wstring program = ExpectedProgramPath();
    return program.substr(0, program.rfind(L'\\') + 1);
}

struct ShortcutFile {
    std::wstring target, arguments, workingFolder;
    // The show command as stored in the file's header (byte 0x3C); a loaded link always
    // answers 1 under Wine.
    DWORD showCommand = 0;
};

std::optional<ShortcutFile> ReadShortcut(const std::wstring& path) {
    IShellLinkW* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link))))
        return std::nullopt;
    ShortcutFile result;
    IPersistFile* file = nullptr;
    bool loaded = SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
                  SUCCEEDED(file->Load(path.c_str(), STGM_READ));
    if (loaded) {
        std::wstring buffer(32768, L'\0');
        link->GetPath(buffer.data(), static_cast<int>(buffer.size()), nullptr, SLGP_RAWPATH);
        result.target = buffer.c_str();
        buffer.assign(32768, L'\0');
        link->GetArguments(buffer.data(), static_cast<int>(buffer.size()));
        result.arguments = buffer.c_str();
        buffer.assign(32768, L'\0');
        link->GetWorkingDirectory(buffer.data(), static_cast<int>(buffer.size()));
        result.workingFolder = buffer.c_str();
    }
    if (file) file->Release();
    link->Release();
    if (!loaded) return std::nullopt;
    platform::UniqueFile raw(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    unsigned char header[0x40] = {};
    DWORD read = 0;
    if (!raw || !ReadFile(raw.get(), header, sizeof header, &read, nullptr) || read != sizeof header) return std::nullopt;
    result.showCommand = header[0x3C] | header[0x3D] << 8 | header[0x3E] << 16 | static_cast<DWORD>(header[0x3F]) << 24;
    return result;
}

std::vector<std::wstring> FolderEntries(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    platform::UniqueFind find(FindFirstFileW((folder + L"*").c_str(), &data));
    if (!find) return names;
    do {
        const std::wstring name = data.cFileName;
        if (name != L"." && name != L"..") names.push_back(name);
    } while (FindNextFileW(find.get(), &data));
    std::sort(names.begin(), names.end());
    return names;
}


void WriteFileText(const std::wstring& path, const std::string& text) {
    platform::UniqueFile file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    ASSERT_TRUE(file) << testing::PrintToString(path);
    DWORD written = 0;
    WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

std::string ReadFileText(const std::wstring& path) {
    platform::UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    std::string text(256, '\0');
    DWORD read = 0;
    if (file) ReadFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &read, nullptr);
    text.resize(read);
    return text;
}

// Answers the input boxes and the message boxes from scripts and records every call. An input
// box the script did not foresee fails the test and is cancelled.
class ScriptedQuestions {
public:
    explicit ScriptedQuestions(std::deque<std::optional<std::wstring>> answers) : answers_(std::move(answers)) {
        platform::SetInputBoxAnswerer([this](const platform::InputBoxCall& call) -> std::optional<std::wstring> {
            questions.push_back(call);
            if (answers_.empty()) {
                ADD_FAILURE() << "unexpected input box " << testing::PrintToString(call.prompt);
                return std::nullopt;
            }
            std::optional<std::wstring> answer = answers_.front();
            answers_.pop_front();
            return answer;
        });
    }
    ~ScriptedQuestions() { platform::SetInputBoxAnswerer(nullptr); }
    ScriptedQuestions(const ScriptedQuestions&) = delete;
    ScriptedQuestions& operator=(const ScriptedQuestions&) = delete;

    std::vector<platform::InputBoxCall> questions;
    testsupport::RecordedPrompts boxes;

private:
    std::deque<std::optional<std::wstring>> answers_;
};

class ShellShortcut : public testing::Test {
protected:
    std::unique_ptr<window::FrmMain> form;
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        testsupport::ClearSettings();
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        root_ = std::wstring(temp) + L"tolvane shortcut " + std::to_wstring(GetCurrentProcessId()) + L"\\";
        testfiles::RemoveTree(root_);
        ASSERT_TRUE(CreateDirectoryW(root_.c_str(), nullptr));
        form = window::LoadMainWindow();
    }
    void TearDown() override {
        form.reset();
        testfiles::RemoveTree(root_);
        testsupport::ClearSettings();
        CoUninitialize();
    }

    void Click() { SendMessageW(form->hwnd, WM_COMMAND, MAKEWPARAM(IDM_FILE_SHORTCUT, 0), 0); }

    // A fresh folder for one case, with a "Links" folder in it.
    std::wstring CaseFolder(int index) const {
        const std::wstring folder = root_ + L"case " + std::to_wstring(index) + L"\\";
        CreateDirectoryW(folder.c_str(), nullptr);
        CreateDirectoryW((folder + L"Links").c_str(), nullptr);
        return folder;
    }

    std::wstring root_;
};

}  // namespace

TEST_F(ShellShortcut, StripExtensionTable) {
    const struct {
        std::wstring name, expected;
    } cases[] = {
        {L"work.tvd", L"work"}, {L"my list.tvd", L"my list"}, {L"list", L""}, {L"a.b.tvd", L"a.b"},
        {L".tvd", L""},         {L"name.", L"name"},          {L"", L""},     {L"一覧.表.tvd", L"一覧.表"},
    };
    for (const auto& c : cases) EXPECT_EQ(shell::StripExtension(c.name), c.expected) << testing::PrintToString(c.name);
}

TEST_F(ShellShortcut, ProgramPathHasTheProgramsFolderAndAnUpperCaseExe) {
    EXPECT_EQ(shell::ProgramPath(), ExpectedProgramPath());
}

TEST_F(ShellShortcut, QuestionsAndOutcomesTable) {
    struct Case {
        const char* what;
        std::wstring current;                              // below the case folder; "" untitled
        std::vector<std::wstring> files;                   // made below the case folder first
        std::vector<std::optional<std::wstring>> answers;  // "$" stands for the case folder
        std::vector<std::wstring> defaults;                // of the questions asked, in order
        bool failureMessage;
        std::wstring link;       // the shortcut expected below the case folder; "" none
        std::wstring arguments;  // its arguments
    };
    const std::optional<std::wstring> cancel;
    const std::wstring longName(300, L'n');
    const Case cases[] = {
        {"untitled list, typed answers", L"", {}, {L"Run all", L"$Links", L"$data\\my list.tvd"}, {L"", L"", L""},
         false, L"Links\\Run all.LNK", L"-p $data\\my list.tvd"},
        {"defaults of the current file accepted", L"my list.tvd", {},
         {L"my list", L"$", L"$my list.tvd"}, {L"my list", L"$", L"$my list.tvd"},
         false, L"my list.LNK", L"-p $my list.tvd"},
        {"a current file without a period offers no name", L"list", {}, {cancel}, {L""}, false, L"", L""},
        {"an empty name ends quietly", L"work.tvd", {}, {L""}, {L"work"}, false, L"", L""},
        {"a cancelled folder ends quietly", L"work.tvd", {}, {L"x", cancel}, {L"work", L"$"}, false, L"", L""},
        {"an empty folder ends quietly", L"", {}, {L"x", L""}, {L"", L""}, false, L"", L""},
        {"a folder that is a file", L"", {L"a file"}, {L"x", L"$a file"}, {L"", L""}, true, L"", L""},
        {"a folder that is missing", L"", {}, {L"x", L"$missing"}, {L"", L""}, true, L"", L""},
        {"a file named like the shortcut without extension", L"", {L"Links\\Run all"},
         {L"Run all", L"$Links"}, {L"", L""}, true, L"", L""},
        {"an earlier shortcut of the same name is not replaced", L"", {L"Links\\Run all.LNK"},
         {L"Run all", L"$Links"}, {L"", L""}, true, L"", L""},
        {"cancel at the third question still makes the shortcut", L"", {},
         {L"Run all", L"$Links\\", cancel}, {L"", L"", L""}, false, L"Links\\Run all.LNK", L"-p "},
        {"the third answer is taken as typed", L"w.tvd", {},
         {L"w", L"$Links", L"\"$quoted list.tvd\""}, {L"w", L"$", L"$w.tvd"},
         false, L"Links\\w.LNK", L"-p \"$quoted list.tvd\""},
        {"double-byte names", L"一覧 表.tvd", {}, {L"一覧 表", L"$Links", L"$一覧 表.tvd"},
         {L"一覧 表", L"$", L"$一覧 表.tvd"}, false, L"Links\\一覧 表.LNK", L"-p $一覧 表.tvd"},
        {"a shortcut that cannot be written", L"", {}, {longName, L"$Links", L"x.tvd"}, {L"", L"", L""},
         true, L"", L""},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring folder = CaseFolder(index++);
        const auto expand = [&](const std::wstring& text) {
            std::wstring out;
            for (wchar_t ch : text) out += ch == L'$' ? folder : std::wstring(1, ch);
            return out;
        };
        for (const std::wstring& file : c.files) WriteFileText(folder + file, "keep");
        const std::vector<std::wstring> linksBefore = FolderEntries(folder + L"Links\\");
        form->list.CurrentFileName = c.current.empty() ? L"" : folder + c.current;
        form->list.ListChanged = true;
        std::deque<std::optional<std::wstring>> answers;
        for (const auto& a : c.answers) answers.push_back(a ? std::optional(expand(*a)) : std::nullopt);
        ScriptedQuestions script(answers);

        Click();

        const wchar_t* const prompts[] = {kAskName, kAskFolder, kAskDataFile};
        ASSERT_EQ(script.questions.size(), c.defaults.size());
        for (size_t i = 0; i < script.questions.size(); ++i) {
            const platform::InputBoxCall& q = script.questions[i];
            EXPECT_EQ(q.prompt, prompts[i]) << "question " << i;
            EXPECT_EQ(q.title, L"Tolvane") << "question " << i;
            EXPECT_EQ(q.owner, form->hwnd) << "question " << i;
            EXPECT_EQ(q.defaultAnswer, expand(c.defaults[i])) << "question " << i;
        }
        if (c.failureMessage) {
            ASSERT_EQ(script.boxes.calls.size(), 1u);
            EXPECT_EQ(script.boxes.calls[0].text, kCannotMake);
            EXPECT_EQ(script.boxes.calls[0].title, L"Tolvane");
            EXPECT_EQ(script.boxes.calls[0].flags, static_cast<UINT>(MB_OK | MB_ICONERROR));
        } else {
            EXPECT_TRUE(script.boxes.calls.empty());
        }
        for (const std::wstring& file : c.files) EXPECT_EQ(ReadFileText(folder + file), "keep");
        if (c.link.empty()) {
            EXPECT_EQ(FolderEntries(folder + L"Links\\"), linksBefore) << "no shortcut is written";
        } else {
            const auto shortcut = ReadShortcut(folder + c.link);
            ASSERT_TRUE(shortcut) << testing::PrintToString(folder + c.link);
            EXPECT_EQ(shortcut->target, ExpectedProgramPath());
            EXPECT_EQ(shortcut->arguments, expand(c.arguments));
            EXPECT_EQ(shortcut->workingFolder, ExpectedWorkingFolder());
            EXPECT_EQ(shortcut->showCommand, static_cast<DWORD>(SW_SHOWNORMAL));
        }
        EXPECT_EQ(form->list.CurrentFileName, c.current.empty() ? L"" : folder + c.current) << "the list stays";
        EXPECT_TRUE(form->list.ListChanged);
    }
}

TEST_F(ShellShortcut, ArgumentsReadBackAsTheBatchCommandLineOfTheFile) {
    const std::wstring folder = CaseFolder(0);
    const struct {
        std::wstring typed, name;
    } cases[] = {
        {L"C:\\Data\\list.tvd", L"C:\\Data\\list.tvd"},
        {L"C:\\Data\\my list.tvd", L"C:\\Data\\my list.tvd"},
        {L"C:\\データ 置き場\\一覧  表.tvd", L"C:\\データ 置き場\\一覧  表.tvd"},
        {L"\"C:\\Data\\my list.tvd\"", L"C:\\Data\\my list.tvd"},
        {L"relative list.tvd", L"relative list.tvd"},
        {L"", L""},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.typed));
        const std::wstring name = L"link " + std::to_wstring(index++);
        ScriptedQuestions script({name, folder, c.typed});
        Click();
        ASSERT_TRUE(script.boxes.calls.empty());
        const auto shortcut = ReadShortcut(folder + name + L".LNK");
        ASSERT_TRUE(shortcut);
        // The shell starts the target quoted, followed by a blank and the arguments.
        const std::wstring commandLine = L"\"" + shortcut->target + L"\" " + shortcut->arguments;
        const startup::CommandLine parsed = startup::ParseCommandLine(startup::ArgumentText(commandLine));
        EXPECT_TRUE(parsed.batch);
        EXPECT_EQ(parsed.name, c.name);
    }
}

TEST_F(ShellShortcut, CreateShortcutReportsTheFailingStep) {
    const std::wstring folder = CaseFolder(0);
    const shell::ShortcutTarget target{L"C:\\T\\TOLVANE.EXE", L"-p C:\\a b.tvd", L"C:\\T\\", SW_SHOWNORMAL};
    EXPECT_EQ(shell::CreateShortcut(folder + L"ok.LNK", target), S_OK);
    const auto written = ReadShortcut(folder + L"ok.LNK");
    ASSERT_TRUE(written);
    EXPECT_EQ(written->target, target.path);
    EXPECT_EQ(written->arguments, target.arguments);
    EXPECT_EQ(written->workingFolder, target.workingFolder);
    EXPECT_TRUE(FAILED(shell::CreateShortcut(folder + L"missing folder\\x.LNK", target)));
    EXPECT_EQ(FolderEntries(folder), (std::vector<std::wstring>{L"Links", L"ok.LNK"}));
}

namespace {

// Drives the real input box from inside its own modal loop: a thread timer fires there, finds
// the box among the thread's windows, records what it shows and then acts on it.
struct InputBoxDriver {
    enum class Action { Ok, TypeThenOk, ClearThenOk, Cancel, Escape, CloseBox };
    Action action = Action::Ok;
    std::wstring typed;
    bool done = false;
    std::wstring title, prompt, field, okText, cancelText;
    DWORD selectionStart = 99, selectionEnd = 99;
    bool fieldHasFocus = false;
    HWND mainWindow = nullptr;  // the owner the box should have
    bool ownedByMain = false;
};
InputBoxDriver* activeDriver = nullptr;

BOOL CALLBACK FindBox(HWND window, LPARAM found) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (std::wstring(name) == L"#32770" && IsWindowVisible(window)) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

std::wstring TextOf(HWND window) {
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
    return text;
}

void CALLBACK DriveInputBox(HWND, UINT, UINT_PTR timer, DWORD) {
    InputBoxDriver& d = *activeDriver;
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindBox, reinterpret_cast<LPARAM>(&box));
    if (!box || d.done) return;
    d.done = true;
    KillTimer(nullptr, timer);
    const HWND field = GetDlgItem(box, IDC_INPUT_ANSWER);
    d.title = TextOf(box);
    d.prompt = TextOf(GetDlgItem(box, IDC_INPUT_PROMPT));
    d.field = TextOf(field);
    d.okText = TextOf(GetDlgItem(box, IDOK));
    d.cancelText = TextOf(GetDlgItem(box, IDCANCEL));
    SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&d.selectionStart), reinterpret_cast<LPARAM>(&d.selectionEnd));
    d.fieldHasFocus = GetFocus() == field;
    d.ownedByMain = GetWindow(box, GW_OWNER) == d.mainWindow;
    using Action = InputBoxDriver::Action;
    switch (d.action) {
        case Action::Ok: break;
        case Action::TypeThenOk:
            // Typed over the selected default, as the user types.
            for (wchar_t ch : d.typed) SendMessageW(field, WM_CHAR, ch, 1);
            break;
        case Action::ClearThenOk: SetWindowTextW(field, L""); break;
        case Action::Cancel: PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); return;
        case Action::Escape:
            PostMessageW(field, WM_KEYDOWN, VK_ESCAPE, 1);
            return;
        case Action::CloseBox: PostMessageW(box, WM_SYSCOMMAND, SC_CLOSE, 0); return;
    }
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
}

}  // namespace

TEST_F(ShellShortcut, InputBoxShowsTheQuestionAndGivesTheAnswerOrNothing) {
    using Action = InputBoxDriver::Action;
    const struct {
        const char* what;
        Action action;
        std::wstring typed, expected;
    } cases[] = {
        {"OK keeps the default", Action::Ok, L"", L"C:\\Data\\my list"},
        {"typing replaces the selected default", Action::TypeThenOk, L"新しい 名前", L"新しい 名前"},
        {"an emptied field gives nothing", Action::ClearThenOk, L"", L""},
        {"Cancel gives nothing", Action::Cancel, L"", L""},
        {"Escape gives nothing", Action::Escape, L"", L""},
        {"the close box gives nothing", Action::CloseBox, L"", L""},
    };
    const platform::InputBoxForm box{GetModuleHandleW(nullptr), IDD_INPUT_BOX, IDC_INPUT_PROMPT, IDC_INPUT_ANSWER,
                                     platform::LoadText(IDS_INPUT_OK), platform::LoadText(IDS_INPUT_CANCEL)};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        InputBoxDriver driver;
        driver.action = c.action;
        driver.typed = c.typed;
        driver.mainWindow = form->hwnd;
        activeDriver = &driver;
        const UINT_PTR timer = SetTimer(nullptr, 0, 30, DriveInputBox);
        ASSERT_NE(timer, 0u);
        const std::wstring answer =
            platform::ShowInputBox(box, {form->hwnd, kAskName, L"Tolvane", L"C:\\Data\\my list"});
        KillTimer(nullptr, timer);
        activeDriver = nullptr;
        ASSERT_TRUE(driver.done);
        EXPECT_EQ(answer, c.expected);
        EXPECT_EQ(driver.title, L"Tolvane");
        EXPECT_EQ(driver.prompt, kAskName);
        EXPECT_EQ(driver.field, L"C:\\Data\\my list");
        EXPECT_EQ(driver.okText, L"OK");
        EXPECT_EQ(driver.cancelText, L"キャンセル");
        EXPECT_EQ(driver.selectionStart, 0u);
        EXPECT_EQ(driver.selectionEnd, std::wstring(L"C:\\Data\\my list").size()) << "the default is selected";
        EXPECT_TRUE(driver.fieldHasFocus);
        EXPECT_TRUE(driver.ownedByMain);
    }
}

TEST_F(ShellShortcut, ANameWithAPathSeparatorIsRefused) {
    int index = 0;
    for (const wchar_t* name : {L"..\\escaped", L"sub\\escaped", L"../escaped", L"Links/escaped"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(name)));
        const std::wstring folder = CaseFolder(100 + index++);
        CreateDirectoryW((folder + L"Links\\sub").c_str(), nullptr);
        ScriptedQuestions script({std::wstring(name), folder + L"Links", folder + L"x.tvd"});
        Click();
        EXPECT_EQ(script.questions.size(), 1u) << "refused right after the name";
        ASSERT_EQ(script.boxes.calls.size(), 1u);
        EXPECT_EQ(script.boxes.calls[0].text, kCannotMake);
        for (const wchar_t* place : {L"escaped.LNK", L"Links\\escaped.LNK", L"Links\\sub\\escaped.LNK"})
            EXPECT_EQ(GetFileAttributesW((folder + place).c_str()), INVALID_FILE_ATTRIBUTES) << "no shortcut at " << place;
    }
}
