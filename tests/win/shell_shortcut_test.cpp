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
#include "tolvane/window/main_window.h"

namespace shell = tolvane::shell;
namespace startup = tolvane::startup;
namespace window = tolvane::window;

namespace {

// The three prompts the shortcut command asks, in this order: name, folder, data file. The table
// test and the real-box tests compare each recorded question's prompt, and each real box's prompt
// text, against them exactly.
const wchar_t kAskName[] = L"作成するショートカット名を入力してください。";
const wchar_t kAskFolder[] = L"ショートカットを置くフォルダを入力してください。";
const wchar_t kAskDataFile[] = L"実行するファイルを入力してください。";
// Every failure box starts with this line; Failed joins it to the reason with a newline between.
const wchar_t kCannotMake[] = L"ショートカットが作成できません。";
const wchar_t kNameSeparator[] = L"ショートカット名に \\ や / は使えません。";
// Starts with a newline, so in the reserved-character cases it lands as a second line under the
// sentence that names the one offending character.
const wchar_t kReservedCharacters[] = L"\nファイル名には \\ / : * ? \" < > | を使えません。";
// Starts with a blank because it is appended right after the name exactly as typed, so "Com1" and
// "prn .x" keep their own case and spelling in the message.
const wchar_t kDeviceName[] = L" は Windows が装置に使う名前 (CON、PRN、AUX、NUL、COM1～COM9、LPT1～LPT9 など) のため、ショートカット名に使えません。";

// A message box as the shortcut command should show it.
struct ExpectedBox {
    std::wstring text;
    // MB_ style bits, compared as a whole against what the box was shown with, so an extra or
    // missing bit fails the check.
    UINT flags;
};
// The success box puts the full shortcut path on its second line; in the table, Made(L"$Links\\Run
// all.LNK") becomes the case folder followed by "Links\\Run all.LNK".
ExpectedBox Made(const std::wstring& link) {
    return {L"ショートカットを作成しました。\n" + link, MB_OK | MB_ICONINFORMATION};
}
// MB_DEFBUTTON2 makes No the default button, so Enter keeps the existing shortcut.
ExpectedBox Replace(const std::wstring& link) {
    return {link + L" は既にあります。\n置き換えますか？", MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2};
}
// An empty reason stands for the system's description of an error, which is only checked to be there.
ExpectedBox Failed(const std::wstring& reason) {
    // With an empty reason the text ends in "\n", and the callers then check it only as a prefix
    // and require more text after it.
    return {std::wstring(kCannotMake) + L"\n" + reason, MB_OK | MB_ICONERROR};
}

// Adds a trailing backslash only when there is none: "C:\\a" gives "C:\\a\\", "C:\\a\\" is
// returned as is, and an empty folder gives "\\".
std::wstring WithBackslash(const std::wstring& folder) {
    return !folder.empty() && folder.back() == L'\\' ? folder : folder + L"\\";
}

// Empty on failure, so the table test can assert that a Desktop exists before standing it in for
// "~".
std::wstring DesktopFolder() {
    wchar_t desktop[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, SHGFP_TYPE_CURRENT, desktop))) return {};
    return desktop;
}

// Takes the running module's path, cuts it at the last period and appends an upper-case ".EXE";
// for example "C:\\T\\tests.exe" gives "C:\\T\\tests.EXE". With no period, rfind gives npos, so
// the whole path is kept and ".EXE" is appended.
std::wstring ExpectedProgramPath() {
    wchar_t module[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, module, MAX_PATH);
    const std::wstring path(module, length);
    return path.substr(0, path.rfind(L'.')) + L".EXE";
}

// Keeps everything up to and including the last backslash: "C:\\T\\tests.EXE" gives "C:\\T\\".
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

// Loads the file through the shell link object to read its target, arguments and folder, then
// reads the raw 0x40-byte header separately for the show command. It gives nullopt if the object
// can't be created, the load fails, or the file is shorter than the header. COM must already be
// initialized on this thread, which SetUp does.
std::optional<ShortcutFile> ReadShortcut(const std::wstring& path) {
    IShellLinkW* link = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link))))
        return std::nullopt;
    ShortcutFile result;
    IPersistFile* file = nullptr;
    // Load runs only if the query succeeded; otherwise file stays null, which is why the release
    // below checks it.
    bool loaded = SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
                  SUCCEEDED(file->Load(path.c_str(), STGM_READ));
    if (loaded) {
        // Each getter fills a zeroed buffer of 32768 characters; c_str() then cuts the copy at the
        // first null, so only the returned text is kept.
        std::wstring buffer(32768, L'\0');
        // SLGP_RAWPATH asks for the path as stored, without expanding environment variables, so it
        // can be compared with the expected program path as written.
        link->GetPath(buffer.data(), static_cast<int>(buffer.size()), nullptr, SLGP_RAWPATH);
        result.target = buffer.c_str();
        buffer.assign(32768, L'\0');
        link->GetArguments(buffer.data(), static_cast<int>(buffer.size()));
        result.arguments = buffer.c_str();
        buffer.assign(32768, L'\0');
        link->GetWorkingDirectory(buffer.data(), static_cast<int>(buffer.size()));
        result.workingFolder = buffer.c_str();
    }
    // Both interfaces are released before the failure return below, so a failed load leaks
    // neither.
    if (file) file->Release();
    link->Release();
    if (!loaded) return std::nullopt;
    platform::UniqueFile raw(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    unsigned char header[0x40] = {};
    DWORD read = 0;
    if (!raw || !ReadFile(raw.get(), header, sizeof header, &read, nullptr) || read != sizeof header) return std::nullopt;
    // Assembles bytes 0x3C to 0x3F little-endian; bytes 01 00 00 00 give 1, which is
    // SW_SHOWNORMAL. The top byte is cast to DWORD first so the shift by 24 isn't done in signed
    // int.
    result.showCommand = header[0x3C] | header[0x3D] << 8 | header[0x3E] << 16 | static_cast<DWORD>(header[0x3F]) << 24;
    return result;
}

// The folder must end in a backslash because "*" is appended directly. A missing folder gives an
// empty list, and the names are sorted so comparisons don't depend on enumeration order.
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
    // CREATE_ALWAYS truncates an existing file, so the content is exactly the given text; if the
    // file can't be made, ASSERT_TRUE returns from this void helper.
    platform::UniqueFile file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    ASSERT_TRUE(file) << testing::PrintToString(path);
    DWORD written = 0;
    WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

std::string ReadFileText(const std::wstring& path) {
    platform::UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    // Reads at most 256 bytes, which is enough for the short marker texts; a missing file leaves
    // read at 0, so the result is "".
    std::string text(256, '\0');
    DWORD read = 0;
    if (file) ReadFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &read, nullptr);
    text.resize(read);
    return text;
}

// The input boxes from a script, every message box with one answer.
struct ScriptedQuestions : testsupport::ScriptedPrompts {
    // Input-box answers are used in order, with nullopt standing for a cancelled box; every
    // message box gets boxAnswer, and IDOK is the default.
    explicit ScriptedQuestions(std::deque<std::optional<std::wstring>> answers, int boxAnswer = IDOK)
        : testsupport::ScriptedPrompts(kInputBoxes | kBoxes, boxAnswer) {
        inputAnswers = std::move(answers);
    }
};

// The window is made, not shown: the command needs no more.
class ShellShortcut : public testsupport::FormTest {
protected:
    ShellShortcut() : FormTest(kOpenedByTheTest) {}
    // COM is initialized apartment-threaded before the form, because the shell link object and the
    // folder picker need it. The root folder carries the process id so concurrent runs don't share
    // it, and it is removed first in case an earlier run left it behind.
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        FormTest::SetUp();
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        root_ = std::wstring(temp) + L"tolvane shortcut " + std::to_wstring(GetCurrentProcessId()) + L"\\";
        testfiles::RemoveTree(root_);
        ASSERT_TRUE(CreateDirectoryW(root_.c_str(), nullptr));
        form = window::LoadMainWindow();
    }
    // Tears down in reverse order: the form first, then the files, and COM last.
    void TearDown() override {
        FormTest::TearDown();
        testfiles::RemoveTree(root_);
        CoUninitialize();
    }

    // Sends the menu command synchronously, so every question and box of the command has happened
    // by the time Click returns.
    void Click() { SendMessageW(form->hwnd, WM_COMMAND, MAKEWPARAM(IDM_FILE_SHORTCUT, 0), 0); }

    // A fresh folder for one case, with a "Links" folder in it.
    std::wstring CaseFolder(int index) const {
        // The result ends in a backslash; CreateDirectoryW failing because the folder exists is
        // ignored. Each test uses its own index range (0, 100, 200, 300, 400) so the folders don't
        // collide.
        const std::wstring folder = root_ + L"case " + std::to_wstring(index) + L"\\";
        CreateDirectoryW(folder.c_str(), nullptr);
        CreateDirectoryW((folder + L"Links").c_str(), nullptr);
        return folder;
    }

    std::wstring root_;
};

}  // namespace

// Everything from the last period on is dropped ("a.b.tvd" gives "a.b", "name." gives "name"), and
// a name with no period gives "" rather than itself, as "list" shows.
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

// Each case answers the command's questions from a script and then checks the questions asked, the
// boxes shown, the shortcut written or not written, and that the current list is untouched.
TEST_F(ShellShortcut, QuestionsAndOutcomesTable) {
    struct Case {
        const char* what;
        std::wstring current;                              // below the case folder; "" untitled
        std::vector<std::wstring> files;                   // made below the case folder first
        std::vector<std::optional<std::wstring>> answers;  // "$" stands for the case folder
        std::vector<std::wstring> defaults;                // of the questions asked, in order; "~" the Desktop
        int boxAnswer;                                     // to every message box
        std::vector<ExpectedBox> boxes;                    // "$" stands for the case folder
        std::wstring link;       // the shortcut expected below the case folder; "" none
        std::wstring arguments;  // its arguments
    };
    // Stands in for "~" in the expected folder defaults of untitled lists.
    const std::wstring desktop = DesktopFolder();
    ASSERT_FALSE(desktop.empty()) << "the system names a Desktop folder";
    const std::optional<std::wstring> cancel;
    const std::wstring longName(300, L'n');
    // The system's text for ERROR_FILE_EXISTS, expected when a plain file already has the
    // shortcut's name without extension.
    const std::wstring fileExists = platform::DescribeError(ERROR_FILE_EXISTS);
    // "cancel at the third question" expects arguments of "-p " with a trailing blank; the
    // long-name case fails after one question, so only one default is listed for it.
    const Case cases[] = {
        {"untitled list, typed answers", L"", {}, {L"Run all", L"$Links", L"$data\\my list.tvd"}, {L"", L"~", L""},
         IDOK, {Made(L"$Links\\Run all.LNK")}, L"Links\\Run all.LNK", L"-p $data\\my list.tvd"},
        {"untitled list, the Desktop offered for the folder", L"", {}, {L"x", cancel}, {L"", L"~"}, IDOK, {}, L"", L""},
        {"defaults of the current file accepted", L"my list.tvd", {},
         {L"my list", L"$", L"$my list.tvd"}, {L"my list", L"$", L"$my list.tvd"},
         IDOK, {Made(L"$my list.LNK")}, L"my list.LNK", L"-p $my list.tvd"},
        {"a current file without a period offers no name", L"list", {}, {cancel}, {L""}, IDOK, {}, L"", L""},
        {"an empty name ends quietly", L"work.tvd", {}, {L""}, {L"work"}, IDOK, {}, L"", L""},
        {"a cancelled folder ends quietly", L"work.tvd", {}, {L"x", cancel}, {L"work", L"$"}, IDOK, {}, L"", L""},
        {"an empty folder ends quietly", L"", {}, {L"x", L""}, {L"", L"~"}, IDOK, {}, L"", L""},
        {"a folder that is a file", L"", {L"a file"}, {L"x", L"$a file"}, {L"", L"~"},
         IDOK, {Failed(L"フォルダ $a file が存在しません。")}, L"", L""},
        {"a folder that is missing", L"", {}, {L"x", L"$missing"}, {L"", L"~"},
         IDOK, {Failed(L"フォルダ $missing が存在しません。")}, L"", L""},
        {"a file named like the shortcut without extension", L"", {L"Links\\Run all"},
         {L"Run all", L"$Links"}, {L"", L"~"}, IDOK, {Failed(L"$Links\\Run all\n" + fileExists)}, L"", L""},
        {"an earlier shortcut of the same name is replaced on Yes", L"", {L"Links\\Run all.LNK"},
         {L"Run all", L"$Links", L"$x.tvd"}, {L"", L"~", L""}, IDYES,
         {Replace(L"$Links\\Run all.LNK"), Made(L"$Links\\Run all.LNK")}, L"Links\\Run all.LNK", L"-p $x.tvd"},
        {"an earlier shortcut of the same name stays on No", L"", {L"Links\\Run all.LNK"},
         {L"Run all", L"$Links", L"$x.tvd"}, {L"", L"~", L""}, IDNO, {Replace(L"$Links\\Run all.LNK")}, L"", L""},
        {"cancel at the third question still makes the shortcut", L"", {},
         {L"Run all", L"$Links\\", cancel}, {L"", L"~", L""}, IDOK, {Made(L"$Links\\Run all.LNK")},
         L"Links\\Run all.LNK", L"-p "},
        {"the third answer is taken as typed", L"w.tvd", {},
         {L"w", L"$Links", L"\"$quoted list.tvd\""}, {L"w", L"$", L"$w.tvd"},
         IDOK, {Made(L"$Links\\w.LNK")}, L"Links\\w.LNK", L"-p \"$quoted list.tvd\""},
        {"double-byte names", L"一覧 表.tvd", {}, {L"一覧 表", L"$Links", L"$一覧 表.tvd"},
         {L"一覧 表", L"$", L"$一覧 表.tvd"}, IDOK, {Made(L"$Links\\一覧 表.LNK")}, L"Links\\一覧 表.LNK",
         L"-p $一覧 表.tvd"},
        {"a name too long for a file is refused right after it", L"", {}, {longName, L"$Links", L"x.tvd"}, {L""},
         IDOK, {Failed(L"ショートカット名が長すぎます (251 文字まで)。")}, L"", L""},
    };
    // Gives each case its own fresh folder under the root.
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring folder = CaseFolder(index++);
        // "$" becomes the case folder, which already ends in a backslash, and "~" the Desktop; for
        // example "$Links" gives "<root>case 0\\Links".
        const auto expand = [&](const std::wstring& text) {
            std::wstring out;
            for (wchar_t ch : text) out += ch == L'$' ? folder : ch == L'~' ? desktop : std::wstring(1, ch);
            return out;
        };
        // The files are written before the snapshot, so a pre-existing "Links\\Run all.LNK" is
        // part of linksBefore.
        for (const std::wstring& file : c.files) WriteFileText(folder + file, "keep");
        const std::vector<std::wstring> linksBefore = FolderEntries(folder + L"Links\\");
        form->list.CurrentFileName = c.current.empty() ? L"" : folder + c.current;
        form->list.ListChanged = true;
        std::deque<std::optional<std::wstring>> answers;
        for (const auto& a : c.answers) answers.push_back(a ? std::optional(expand(*a)) : std::nullopt);
        ScriptedQuestions script(answers, c.boxAnswer);

        Click();

        // questions.size() is asserted equal to defaults.size(), which is at most three, so
        // prompts[i] stays in range.
        const wchar_t* const prompts[] = {kAskName, kAskFolder, kAskDataFile};
        ASSERT_EQ(script.questions.size(), c.defaults.size());
        for (size_t i = 0; i < script.questions.size(); ++i) {
            const platform::InputBoxCall& q = script.questions[i];
            EXPECT_EQ(q.prompt, prompts[i]) << "question " << i;
            EXPECT_EQ(q.title, L"Tolvane") << "question " << i;
            EXPECT_EQ(q.owner, form->hwnd) << "question " << i;
            EXPECT_EQ(q.defaultAnswer, expand(c.defaults[i])) << "question " << i;
            // Only the second question, the folder, may carry a browse callback.
            EXPECT_EQ(static_cast<bool>(q.browse), i == 1) << "only the folder question offers browsing; question " << i;
        }
        ASSERT_EQ(script.boxes.size(), c.boxes.size());
        for (size_t i = 0; i < c.boxes.size(); ++i) {
            const platform::MessageBoxCall& shown = script.boxes[i];
            const std::wstring expected = expand(c.boxes[i].text);
            // A text ending in a newline is an empty-reason failure: only its prefix is compared,
            // and the shown text must be longer.
            if (expected.back() == L'\n') {
                EXPECT_EQ(shown.text.substr(0, expected.size()), expected) << "box " << i;
                EXPECT_GT(shown.text.size(), expected.size()) << "box " << i << " says what failed";
            } else {
                EXPECT_EQ(shown.text, expected) << "box " << i;
            }
            EXPECT_EQ(shown.title, L"Tolvane") << "box " << i;
            EXPECT_EQ(shown.owner, form->hwnd) << "box " << i;
            EXPECT_EQ(shown.flags, c.boxes[i].flags) << "box " << i;
        }
        // The user's files stay byte for byte, but for the shortcut replaced on Yes.
        for (const std::wstring& file : c.files) {
            // In the Yes case the pre-existing shortcut is the one overwritten; in the No case
            // c.link is empty, so it is still read back and must say "keep".
            if (file == c.link) continue;
            EXPECT_EQ(ReadFileText(folder + file), "keep") << testing::PrintToString(file);
        }
        if (c.link.empty()) {
            // Compared with the snapshot taken before the click, so a shortcut that already
            // existed doesn't count as a new one.
            EXPECT_EQ(FolderEntries(folder + L"Links\\"), linksBefore) << "no shortcut is written";
        } else {
            const auto shortcut = ReadShortcut(folder + c.link);
            ASSERT_TRUE(shortcut) << testing::PrintToString(folder + c.link);
            EXPECT_EQ(shortcut->target, ExpectedProgramPath());
            EXPECT_EQ(shortcut->arguments, expand(c.arguments));
            EXPECT_EQ(shortcut->workingFolder, ExpectedWorkingFolder());
            // SW_SHOWNORMAL is 1.
            EXPECT_EQ(shortcut->showCommand, static_cast<DWORD>(SW_SHOWNORMAL));
        }
        EXPECT_EQ(form->list.CurrentFileName, c.current.empty() ? L"" : folder + c.current) << "the list stays";
        EXPECT_TRUE(form->list.ListChanged);
    }
}

// A shortcut's arguments, placed after the quoted target the way the shell starts it, must parse
// as a batch run of the typed file, with any quotes around the file removed.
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
        // The folder answer ends in a backslash, so the shortcut is the case folder followed by
        // name and ".LNK".
        ScriptedQuestions script({name, folder, c.typed});
        Click();
        ASSERT_EQ(script.boxes.size(), 1u);
        EXPECT_EQ(script.boxes[0].text, Made(folder + name + L".LNK").text);
        const auto shortcut = ReadShortcut(folder + name + L".LNK");
        ASSERT_TRUE(shortcut);
        // The shell starts the target quoted, followed by a blank and the arguments.
        const std::wstring commandLine = L"\"" + shortcut->target + L"\" " + shortcut->arguments;
        const startup::CommandLine parsed = startup::ParseCommandLine(startup::ArgumentText(commandLine));
        // Expected even for the empty typed answer, where the parsed name is "".
        EXPECT_TRUE(parsed.batch);
        EXPECT_EQ(parsed.name, c.name);
    }
}

// Calls CreateShortcut directly. It must give S_OK and write the target's three strings, and for a
// missing folder it must give a failed HRESULT and write nothing, leaving only "Links" and
// "ok.LNK".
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
    // 99 can't be a valid offset in the default text, so the checks show that EM_GETSEL really
    // wrote both values.
    DWORD selectionStart = 99, selectionEnd = 99;
    bool fieldHasFocus = false;
    HWND mainWindow = nullptr;  // the owner the box should have
    bool ownedByMain = false;
    // Starts true so that the expected false has to come from the box itself.
    bool browseShown = true;
};
// A global because the thread timer's callback gets no user data; it is valid only while
// ShowInputBox runs.
InputBoxDriver* activeDriver = nullptr;

// Stops enumeration at the first visible window of the dialog class "#32770" on this thread and
// hands it back through found; 16 characters fit the class name.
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

// SetTimer with no window makes a thread timer, which the input box's modal loop dispatches here
// on the test thread. It returns until the box is visible, and done ensures it acts only once.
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
    // EM_GETSEL writes the start and end offsets into the two DWORDs.
    SendMessageW(field, EM_GETSEL, reinterpret_cast<WPARAM>(&d.selectionStart), reinterpret_cast<LPARAM>(&d.selectionEnd));
    d.fieldHasFocus = GetFocus() == field;
    d.ownedByMain = GetWindow(box, GW_OWNER) == d.mainWindow;
    const HWND browse = GetDlgItem(box, IDC_INPUT_BROWSE);
    // Counts as shown if either visible or enabled, so the expected false requires the button to
    // be both hidden and disabled.
    d.browseShown = IsWindowVisible(browse) || IsWindowEnabled(browse);
    using Action = InputBoxDriver::Action;
    switch (d.action) {
        case Action::Ok: break;
        case Action::TypeThenOk:
            // Typed over the selected default, as the user types.
            for (wchar_t ch : d.typed) SendMessageW(field, WM_CHAR, ch, 1);
            break;
        case Action::ClearThenOk: SetWindowTextW(field, L""); break;
        // Cancel, Escape and close return without posting OK. Posted messages are handled by the
        // box's loop after this callback returns.
        case Action::Cancel: PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); return;
        case Action::Escape:
            PostMessageW(field, WM_KEYDOWN, VK_ESCAPE, 1);
            return;
        case Action::CloseBox: PostMessageW(box, WM_SYSCOMMAND, SC_CLOSE, 0); return;
    }
    // Posted with the button's handle as lParam, as a real click sends it.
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
    // The box is built from this program's dialog and strings; the browse text is given, but the
    // question passes no browse callback.
    const platform::InputBoxForm box{GetModuleHandleW(nullptr),
                                     IDD_INPUT_BOX,
                                     IDC_INPUT_PROMPT,
                                     IDC_INPUT_ANSWER,
                                     platform::LoadText(IDS_INPUT_OK),
                                     platform::LoadText(IDS_INPUT_CANCEL),
                                     IDC_INPUT_BROWSE,
                                     platform::LoadText(IDS_CMD_REFERENCE)};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        InputBoxDriver driver;
        driver.action = c.action;
        driver.typed = c.typed;
        driver.mainWindow = form->hwnd;
        activeDriver = &driver;
        // A 30 ms thread timer; zero means it couldn't be made.
        const UINT_PTR timer = SetTimer(nullptr, 0, 30, DriveInputBox);
        ASSERT_NE(timer, 0u);
        // Blocks in the box's modal loop, where the timer drives the box.
        const std::wstring answer =
            platform::ShowInputBox(box, {form->hwnd, kAskName, L"Tolvane", L"C:\\Data\\my list"});
        // activeDriver is cleared right after so a later tick can't use the finished driver.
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
        // Selection from 0 to the default's length means the whole default is selected.
        EXPECT_EQ(driver.selectionEnd, std::wstring(L"C:\\Data\\my list").size()) << "the default is selected";
        EXPECT_TRUE(driver.fieldHasFocus);
        EXPECT_TRUE(driver.ownedByMain);
        EXPECT_FALSE(driver.browseShown) << "a question that offers no browsing hides the browse button";
    }
}

TEST_F(ShellShortcut, ANameWithAPathSeparatorIsRefused) {
    int index = 0;
    // Both backslash and slash, with ".." and without, must be refused.
    for (const wchar_t* name : {L"..\\escaped", L"sub\\escaped", L"../escaped", L"Links/escaped"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(name)));
        const std::wstring folder = CaseFolder(100 + index++);
        // "Links\\sub" exists so "sub\\escaped" would have a real place to land if it weren't
        // refused.
        CreateDirectoryW((folder + L"Links\\sub").c_str(), nullptr);
        ScriptedQuestions script({std::wstring(name), folder + L"Links", folder + L"x.tvd"});
        Click();
        EXPECT_EQ(script.questions.size(), 1u) << "refused right after the name";
        ASSERT_EQ(script.boxes.size(), 1u);
        EXPECT_EQ(script.boxes[0].text, Failed(kNameSeparator).text);
        // Checks every place a separator could have sent the shortcut.
        for (const wchar_t* place : {L"escaped.LNK", L"Links\\escaped.LNK", L"Links\\sub\\escaped.LNK"})
            EXPECT_EQ(GetFileAttributesW((folder + place).c_str()), INVALID_FILE_ATTRIBUTES) << "no shortcut at " << place;
    }
}

// Every entry below the folder, with its subfolders' entries as "sub\\name".
std::vector<std::wstring> TreeEntries(const std::wstring& folder) {
    std::vector<std::wstring> all;
    for (const std::wstring& name : FolderEntries(folder)) {
        all.push_back(name);
        if (GetFileAttributesW((folder + name).c_str()) & FILE_ATTRIBUTE_DIRECTORY)
            for (const std::wstring& below : TreeEntries(folder + name + L"\\")) all.push_back(name + L"\\" + below);
    }
    return all;
}

TEST_F(ShellShortcut, ANameNoFileCanHaveIsRefusedWithItsReasonAndNothingIsWritten) {
    const std::wstring reserved = L"ショートカット名に ";
    const struct {
        std::wstring name;
        std::wstring reason;
    } cases[] = {
        {L"a:b", reserved + L":" + L" は使えません。" + kReservedCharacters},
        {L"a*b", reserved + L"*" + L" は使えません。" + kReservedCharacters},
        {L"a?b", reserved + L"?" + L" は使えません。" + kReservedCharacters},
        {L"say \"hi\"", reserved + L"\"" + L" は使えません。" + kReservedCharacters},
        {L"<a>", reserved + L"<" + L" は使えません。" + kReservedCharacters},
        {L"a|b", reserved + L"|" + L" は使えません。" + kReservedCharacters},
        {L"tab\there", L"ショートカット名にタブや改行などの制御文字は使えません。"},
        {L"CON", L"CON" + std::wstring(kDeviceName)},
        {L"nul", L"nul" + std::wstring(kDeviceName)},
        {L"Com1", L"Com1" + std::wstring(kDeviceName)},
        {L"LPT9.list", L"LPT9.list" + std::wstring(kDeviceName)},
        {L"prn .x", L"prn .x" + std::wstring(kDeviceName)},
        {L"aux", L"aux" + std::wstring(kDeviceName)},
        {L"Run all.", L"ショートカット名の最後に空白やピリオドは使えません。"},
        {L"Run all ", L"ショートカット名の最後に空白やピリオドは使えません。"},
        {std::wstring(252, L'n'), L"ショートカット名が長すぎます (251 文字まで)。"},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.name));
        // Indexes from 200 keep these folders apart from other tests.
        const std::wstring folder = CaseFolder(200 + index++);
        // "a" and "Run all" as files too: a stream of one, or the name with its end dropped, must not reach them.
        WriteFileText(folder + L"Links\\a", "keep");
        WriteFileText(folder + L"Links\\Run all", "keep");
        // A whole-tree snapshot, so a file written anywhere under the case folder makes the
        // comparison fail.
        const std::vector<std::wstring> before = TreeEntries(folder);
        ScriptedQuestions script({c.name, folder + L"Links", folder + L"x.tvd"});
        Click();
        EXPECT_EQ(script.questions.size(), 1u) << "refused right after the name";
        ASSERT_EQ(script.boxes.size(), 1u);
        EXPECT_EQ(script.boxes[0].text, Failed(c.reason).text);
        EXPECT_EQ(script.boxes[0].flags, static_cast<UINT>(MB_OK | MB_ICONERROR));
        EXPECT_EQ(script.boxes[0].owner, form->hwnd);
        EXPECT_EQ(TreeEntries(folder), before) << "nothing is written";
        EXPECT_EQ(ReadFileText(folder + L"Links\\a"), "keep");
        EXPECT_EQ(ReadFileText(folder + L"Links\\Run all"), "keep");
    }
}

TEST_F(ShellShortcut, APathUpToTheSystemsLimitIsWrittenAndOneLongerIsRefused) {
    const std::wstring folder = CaseFolder(300) + L"Links\\";
    // The limit counts ".LNK". atLimit has 259 - folder.size() - 4 characters, so folder + atLimit
    // + ".LNK" is exactly 259; for a 60-character folder that is 195 "n"s.
    const size_t limit = 259;
    // Keeps atLimit longer than 100 characters, so this is a long name rather than a long folder.
    ASSERT_LT(folder.size() + 4, limit - 100) << "the temporary folder leaves room for a long name";
    const std::wstring atLimit(limit - folder.size() - 4, L'n');
    {
        ScriptedQuestions script({atLimit, folder, folder + L"x.tvd"});
        Click();
        ASSERT_EQ(script.boxes.size(), 1u);
        EXPECT_EQ(script.boxes[0].text, Made(folder + atLimit + L".LNK").text);
        EXPECT_TRUE(ReadShortcut(folder + atLimit + L".LNK"));
    }
    const std::wstring over = atLimit + L"x";
    ScriptedQuestions script({over, folder, folder + L"x.tvd"});
    Click();
    // The separate name check refuses only longer names, so here the length is found only once the
    // folder is known, after two questions.
    EXPECT_EQ(script.questions.size(), 2u) << "refused once the folder is known";
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].text,
              Failed(L"フォルダとショートカット名を合わせたパスが 260 文字あり、長すぎます (拡張子 .LNK を含めて 259 "
                     L"文字まで)。")
                  .text);
    // Only the shortcut at the limit is there.
    EXPECT_EQ(FolderEntries(folder), std::vector<std::wstring>{atLimit + L".LNK"}) << "nothing more is written";
}

TEST_F(ShellShortcut, AShortcutTheSystemRefusesToWriteShowsItsReasonAndKeepsTheFile) {
    const std::wstring folder = CaseFolder(400) + L"Links\\";
    const std::wstring link = folder + L"Run all.LNK";
    WriteFileText(link, "keep");
    // Held open without sharing, as another program may hold it: a read-only attribute would not
    // stop a test that runs as root under Wine.
    platform::UniqueFile held(CreateFileW(link.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(held);
    ScriptedQuestions script({L"Run all", folder, folder + L"x.tvd"}, IDYES);
    Click();
    // Released before reading the file back, since no other open is allowed while it is held.
    held.reset();
    ASSERT_EQ(script.boxes.size(), 2u);
    EXPECT_EQ(script.boxes[0].text, Replace(link).text);
    // Failed with an empty reason ends in a newline; the system's reason must follow it.
    const std::wstring failed = Failed(L"").text;
    EXPECT_EQ(script.boxes[1].text.substr(0, failed.size()), failed);
    EXPECT_GT(script.boxes[1].text.size(), failed.size()) << "the system's reason follows";
    EXPECT_EQ(ReadFileText(link), "keep");
}

namespace {

// Answers the shortcut command's three real input boxes from inside their modal loops: types the
// name, on the folder question optionally types a folder and clicks the browse button, and
// accepts the data file's default. Each box is handled once (a property marks it).
struct ShortcutBoxesDriver {
    std::wstring name;
    std::optional<std::wstring> typedFolder;
    std::vector<std::wstring> prompts;
    // Filled with && here, unlike InputBoxDriver's ||, so true means visible and enabled.
    std::vector<bool> browseShown;  // per box: the browse button visible and enabled
    std::wstring browseText;
    HWND folderBox = nullptr;
    std::wstring folderAfterBrowse;
    bool folderFieldHasFocus = false;
    bool okIsDefault = false;
};
// Global for the same reason as activeDriver: the timer callback gets no user data.
ShortcutBoxesDriver* boxesDriver = nullptr;
// A window property set on each box once handled, so later ticks skip a box whose posted OK hasn't
// closed it yet.
const wchar_t kHandled[] = L"tolvane test handled";

// The timer isn't killed here, so it keeps firing and meets each of the three boxes in turn inside
// its own modal loop.
void CALLBACK DriveShortcutBoxes(HWND, UINT, UINT_PTR, DWORD) {
    ShortcutBoxesDriver& d = *boxesDriver;
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindBox, reinterpret_cast<LPARAM>(&box));
    if (!box || GetPropW(box, kHandled)) return;
    SetPropW(box, kHandled, reinterpret_cast<HANDLE>(1));
    const HWND field = GetDlgItem(box, IDC_INPUT_ANSWER);
    const HWND browse = GetDlgItem(box, IDC_INPUT_BROWSE);
    const std::wstring prompt = TextOf(GetDlgItem(box, IDC_INPUT_PROMPT));
    d.prompts.push_back(prompt);
    d.browseShown.push_back(IsWindowVisible(browse) && IsWindowEnabled(browse));
    // Replaces the name field's default with the scripted name.
    if (prompt == kAskName) SetWindowTextW(field, d.name.c_str());
    if (prompt == kAskFolder) {
        d.folderBox = box;
        d.browseText = TextOf(browse);
        if (d.typedFolder) SetWindowTextW(field, d.typedFolder->c_str());
        // BM_CLICK is sent synchronously, so the picker answerer has already run and the field
        // read on the next line shows its result.
        SendMessageW(browse, BM_CLICK, 0, 0);
        d.folderAfterBrowse = TextOf(field);
        d.folderFieldHasFocus = GetFocus() == field;
        // DM_GETDEFID gives the default button's id in its low word.
        d.okIsDefault = LOWORD(SendMessageW(box, DM_GETDEFID, 0, 0)) == IDOK;
    }
    // Every box is answered with OK, so the data file question keeps its default.
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
}

}  // namespace

TEST_F(ShellShortcut, TheFolderPickersChoiceFillsTheFolderField) {
    const struct {
        const char* what;
        std::optional<std::wstring> typed;   // into the folder field before browsing; "$" the case folder
        std::optional<std::wstring> picked;  // the picker's answer; nullopt: Cancel
        // "" means the command passes no start folder, leaving the picker to its own.
        std::wstring start;                  // where the picker should start
        std::wstring field;                  // the field after the picker
    } cases[] = {
        {"the chosen folder fills the field", std::nullopt, L"$Links", L"$", L"$Links"},
        {"Cancel leaves the field", std::nullopt, std::nullopt, L"$", L"$"},
        {"a typed folder that exists is the start", L"$Links", L"$", L"$Links", L"$"},
        {"a typed folder that is missing gives the picker's own start", L"$missing", L"$Links", L"", L"$Links"},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring folder = CaseFolder(index++);
        const auto expand = [&](const std::wstring& text) {
            std::wstring out;
            for (wchar_t ch : text) out += ch == L'$' ? folder : std::wstring(1, ch);
            return out;
        };
        // A current file in the case folder makes the folder question's default "$", the case
        // folder.
        form->list.CurrentFileName = folder + L"list.tvd";
        std::vector<platform::FolderPickerCall> pickerCalls;
        // Stands in for the real picker: it records each call and answers with the case's pick, or
        // nullopt for Cancel.
        platform::SetFolderPickerAnswerer([&](const platform::FolderPickerCall& call) -> std::optional<std::wstring> {
            pickerCalls.push_back(call);
            return c.picked ? std::optional(expand(*c.picked)) : std::nullopt;
        });
        testsupport::RecordedPrompts prompts;
        ShortcutBoxesDriver driver;
        driver.name = L"picked";
        if (c.typed) driver.typedFolder = expand(*c.typed);
        boxesDriver = &driver;
        // Set before Click so it fires inside each input box's modal loop.
        const UINT_PTR timer = SetTimer(nullptr, 0, 30, DriveShortcutBoxes);
        ASSERT_NE(timer, 0u);

        Click();

        KillTimer(nullptr, timer);
        boxesDriver = nullptr;
        // Cleared before the checks, so an ASSERT failure below can't leave this case's answerer
        // set for the next one.
        platform::SetFolderPickerAnswerer(nullptr);
        EXPECT_EQ(driver.prompts, (std::vector<std::wstring>{kAskName, kAskFolder, kAskDataFile}));
        EXPECT_EQ(driver.browseShown, (std::vector<bool>{false, true, false})) << "only the folder question browses";
        EXPECT_EQ(driver.browseText, L"参照(&R)...");
        ASSERT_EQ(pickerCalls.size(), 1u);
        EXPECT_EQ(pickerCalls[0].owner, driver.folderBox) << "the picker is owned by the input box";
        EXPECT_EQ(pickerCalls[0].title, kAskFolder);
        EXPECT_EQ(pickerCalls[0].startFolder, expand(c.start));
        EXPECT_EQ(pickerCalls[0].flags, static_cast<UINT>(BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE));
        EXPECT_EQ(driver.folderAfterBrowse, expand(c.field));
        EXPECT_TRUE(driver.folderFieldHasFocus);
        EXPECT_TRUE(driver.okIsDefault) << "Enter still answers OK after browsing";
        // The shortcut goes where the field said when OK was pressed.
        const std::wstring link = WithBackslash(expand(c.field)) + L"picked.LNK";
        ASSERT_EQ(prompts.boxes.size(), 1u);
        EXPECT_EQ(prompts.boxes[0].text, Made(link).text);
        EXPECT_TRUE(ReadShortcut(link));
    }
}
