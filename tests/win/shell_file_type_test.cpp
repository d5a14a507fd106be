// Registering the data-file type from the File menu, against the prefix's real registry, the
// Windows folder and the user's real Templates folder: keys, values, template, check mark, and
// the per-user place with its own template.
#include <windows.h>
#include <gtest/gtest.h>

#include <memory>
#include <sddl.h>
#include <shlobj.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "platform/unique.h"
#include "tests/test_files.h"
#include "tests/win/support.h"
#include "tolvane/resources/resource.h"
#include "tolvane/shell/file_type.h"
#include "tolvane/startup/program.h"
#include "tolvane/window/frm_main.h"
#include "tolvane/window/main_window.h"

namespace shell = tolvane::shell;
namespace window = tolvane::window;

namespace {

using testfiles::ReadBytes;

// Per-user class keys live under HKEY_CURRENT_USER with this prefix. HKEY_CLASSES_ROOT is a merged
// view of them and the machine's classes, and in that view the per-user entries take precedence.
const wchar_t kUserClasses[] = L"Software\\Classes\\";
// The exact message text a failed template write must show.
const wchar_t kCannotSave[] = L"ファイルを保存できません。";
// Built with an explicit length because it holds NUL bytes; a plain string literal would stop at
// the first of them.
const std::string kEmptyDataFile("TVd\0\0\0", 6);

// Where a registration is looked for: kSystem writes through HKEY_CLASSES_ROOT with no prefix, and
// kUser writes under the per-user classes. name labels failure messages.
struct Place {
    const char* name;
    HKEY root;
    std::wstring prefix;
};
const Place kSystem{"classes root", HKEY_CLASSES_ROOT, L""};
const Place kUser{"user's classes", HKEY_CURRENT_USER, kUserClasses};

// The program path as the shell must see it: this test program's path with ".EXE".
std::wstring ExpectedProgramPath() {
    // Replaces everything after the last '.' with ".EXE"; for example C:\t\tests.exe becomes
    // C:\t\tests.EXE.
    wchar_t module[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, module, MAX_PATH);
    const std::wstring path(module, length);
    return path.substr(0, path.rfind(L'.')) + L".EXE";
}

struct Expected {
    // One expected value: its key, its value name (empty for the default value) and its data.
    std::wstring key, name, data;
};

// The ShellNew entry names the template as the place needs: machine-wide the bare name, which
// the shell looks up in the Windows folder's ShellNew; per user its full path.
std::vector<Expected> ExpectedValues(const std::wstring& templateName) {
    // The icon entry takes icon index 1 from the program. The open command quotes both the program
    // and %1, so paths with spaces arrive as one argument each.
    const std::wstring program = ExpectedProgramPath();
    return {
        {L".tvd", L"", L"tvdfile"},
        {L".tvd\\ShellNew", L"FileName", templateName},
        {L"tvdfile", L"", L"tvd file"},
        {L"tvdfile\\DefaultIcon", L"", program + L",1"},
        {L"tvdfile\\shell\\open\\command", L"", L"\"" + program + L"\" \"%1\""},
    };
}

bool KeyExists(const Place& place, const std::wstring& key) {
    return static_cast<bool>(platform::OpenKey(place.root, place.prefix + key));
}

// The value's text, and whether it is stored as REG_SZ.
std::optional<std::wstring> StringValue(const Place& place, const std::wstring& key, const std::wstring& name,
                                        bool* plainString = nullptr) {
    // Gives nullopt when the key is missing. plainString is true only for type REG_SZ, so a
    // REG_EXPAND_SZ value with the right text still fails the check; the query with no buffer asks
    // only for the type.
    platform::UniqueKey k = platform::OpenKey(place.root, place.prefix + key);
    if (!k) return std::nullopt;
    DWORD type = 0;
    if (plainString) *plainString = RegQueryValueExW(k.get(), name.c_str(), nullptr, &type, nullptr, nullptr) ==
                                        ERROR_SUCCESS && type == REG_SZ;
    return platform::ReadStringValue(k.get(), name);
}

std::vector<std::wstring> SubkeyNames(const Place& place, const std::wstring& key) {
    std::vector<std::wstring> names;
    platform::UniqueKey k = platform::OpenKey(place.root, place.prefix + key);
    // Enumerates by index until the call fails, which ERROR_NO_MORE_ITEMS does at the end. A
    // missing key gives an empty list.
    for (DWORD i = 0; k; ++i) {
        wchar_t name[256];
        DWORD size = 256;
        if (RegEnumKeyExW(k.get(), i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        names.emplace_back(name, size);
    }
    return names;
}

std::vector<std::wstring> ValueNames(const Place& place, const std::wstring& key) {
    std::vector<std::wstring> names;
    platform::UniqueKey k = platform::OpenKey(place.root, place.prefix + key);
    // Same as SubkeyNames, but over value names; the default value appears as an empty name.
    for (DWORD i = 0; k; ++i) {
        wchar_t name[256];
        DWORD size = 256;
        if (RegEnumValueW(k.get(), i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        names.emplace_back(name, size);
    }
    return names;
}

void SetValue(const Place& place, const std::wstring& key, const std::wstring& name, const std::wstring& data) {
    platform::UniqueKey k;
    // ASSERT in a void helper returns only from the helper, and the calling test goes on after the
    // recorded failure.
    ASSERT_EQ(platform::CreateKey(place.root, place.prefix + key, k), ERROR_SUCCESS) << testing::PrintToString(key);
    ASSERT_EQ(platform::WriteStringValue(k.get(), name, data), ERROR_SUCCESS);
}

// A volatile key refuses every non-volatile key below it: the registration's writes there fail.
void MakeVolatile(const Place& place, const std::wstring& key) {
    // The old tree goes first because creating a key that already exists opens it and ignores
    // REG_OPTION_VOLATILE.
    platform::DeleteTree(place.root, place.prefix + key);
    platform::UniqueKey k;
    ASSERT_EQ(RegCreateKeyExW(place.root, (place.prefix + key).c_str(), 0, nullptr, REG_OPTION_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, k.put(), nullptr),
              ERROR_SUCCESS);
}

// A key that everyone may read but no one may open for writing.
void MakeReadOnlyKey(const Place& place, const std::wstring& key) {
    // The key is made, or opened, with full access first. That handle then replaces the DACL with
    // a protected one granting only KEY_READ to Everyone, so later opens for writing are refused.
    platform::UniqueKey k;
    ASSERT_EQ(RegCreateKeyExW(place.root, (place.prefix + key).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              k.put(), nullptr),
              ERROR_SUCCESS);
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;;KR;;;WD)", SDDL_REVISION_1,
                                                                     &descriptor, nullptr));
    const LSTATUS status = RegSetKeySecurity(k.get(), DACL_SECURITY_INFORMATION, descriptor);
    LocalFree(descriptor);
    ASSERT_EQ(status, ERROR_SUCCESS);
}

void RemoveRegistration() {
    for (const Place* place : {&kSystem, &kUser}) {
        // Both trees in both places, so every test starts with nothing registered anywhere.
        platform::DeleteTree(place->root, place->prefix + L".tvd");
        platform::DeleteTree(place->root, place->prefix + L"tvdfile");
    }
}

std::wstring UserTemplatePath() {
    wchar_t folder[MAX_PATH];
    // SHGFP_TYPE_CURRENT asks for the Templates folder where it is now, not its default place.
    EXPECT_EQ(SHGetFolderPathW(nullptr, CSIDL_TEMPLATES, nullptr, SHGFP_TYPE_CURRENT, folder), S_OK);
    return std::wstring(folder) + L"\\TOLVANE.TVD";
}

std::wstring ShellNewFolder() {
    wchar_t folder[MAX_PATH];
    EXPECT_GT(GetWindowsDirectoryW(folder, MAX_PATH), 0u);
    return std::wstring(folder) + L"\\ShellNew";
}

bool FileExists(const std::wstring& path) {
    // A folder of that name doesn't count as a file.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void RemoveFile(const std::wstring& path) {
    // Attributes are cleared first because DeleteFileW fails on a read-only file.
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileW(path.c_str());
}

// A template file in its folder, made anew with the attributes.
void WriteTemplate(const std::wstring& path, const std::string& bytes, DWORD attributes = FILE_ATTRIBUTE_NORMAL) {
    // The old file goes first, so a read-only one left by an earlier case doesn't block the write.
    // CreateDirectoryW only matters when the folder is missing. Attributes are set after writing,
    // so FILE_ATTRIBUTE_READONLY doesn't stop the write itself.
    RemoveFile(path);
    CreateDirectoryW(path.substr(0, path.rfind(L'\\')).c_str(), nullptr);
    testfiles::WriteBytes(path, bytes);
    SetFileAttributesW(path.c_str(), attributes);
}

// The window is made, not shown: the command needs no more.
class ShellFileType : public testsupport::FormTest {
protected:
    ShellFileType() : FormTest(kOpenedByTheTest) {}
    void SetUp() override {
        // Registration and templates are cleared before LoadMainWindow because the window sets its
        // check mark from the registry when it starts.
        FormTest::SetUp();
        RemoveRegistration();
        RemoveFile(machineTemplate_);
        RemoveFile(userTemplate_);
        form = window::LoadMainWindow();
    }
    void TearDown() override {
        FormTest::TearDown();
        RemoveRegistration();
        RemoveFile(machineTemplate_);
        RemoveFile(userTemplate_);
    }

    bool Checked() {
        return (GetMenuState(GetMenu(form->hwnd), IDM_FILE_ASSOCIATION, MF_BYCOMMAND) & MF_CHECKED) != 0;
    }
    // Puts the mark directly, not through the command, so a case can start with a mark that
    // disagrees with the registry.
    void SetChecked(bool checked) {
        CheckMenuItem(GetMenu(form->hwnd), IDM_FILE_ASSOCIATION, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
    }
    // The menu command as the user gives it.
    void Click() { SendMessageW(form->hwnd, WM_COMMAND, MAKEWPARAM(IDM_FILE_ASSOCIATION, 0), 0); }

    // The template name differs by place: machine-wide it is the bare name, per user the full
    // path.
    void ExpectRegisteredIn(const Place& place) {
        const std::wstring templateName = &place == &kSystem ? L"TOLVANE.TVD" : userTemplate_;
        for (const Expected& e : ExpectedValues(templateName)) {
            bool plainString = false;
            EXPECT_EQ(StringValue(place, e.key, e.name, &plainString), e.data)
                << place.name << ": " << testing::PrintToString(e.key) << " " << testing::PrintToString(e.name);
            EXPECT_TRUE(plainString) << testing::PrintToString(e.key);
        }
    }
    static void ExpectNothingIn(const Place& place) {
        EXPECT_FALSE(KeyExists(place, L".tvd")) << place.name;
        EXPECT_FALSE(KeyExists(place, L"tvdfile")) << place.name;
    }

    // Computed once for each fixture object and used by both SetUp and TearDown.
    const std::wstring machineTemplate_ = ShellNewFolder() + L"\\TOLVANE.TVD";
    const std::wstring userTemplate_ = UserTemplatePath();
};

}  // namespace

TEST_F(ShellFileType, RegisteringWritesEveryValueTheTemplateAndTheCheckMark) {
    // A Windows folder without ShellNew: the registration makes it.
    RemoveDirectoryW(ShellNewFolder().c_str());
    // The previous line removed the ShellNew folder, so the registration has to create it.
    testsupport::RecordedPrompts prompts;
    ASSERT_FALSE(Checked());
    Click();
    ExpectRegisteredIn(kSystem);
    // The extension key holds only its default value and the ShellNew subkey.
    EXPECT_EQ(ValueNames(kSystem, L".tvd"), std::vector<std::wstring>{L""});
    EXPECT_EQ(SubkeyNames(kSystem, L".tvd"), std::vector<std::wstring>{L"ShellNew"});
    EXPECT_FALSE(KeyExists(kUser, L".tvd")) << "written in one place only";
    EXPECT_EQ(ReadBytes(machineTemplate_), kEmptyDataFile) << "the machine-wide keys' template";
    EXPECT_FALSE(FileExists(userTemplate_));
    EXPECT_TRUE(Checked());
    EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(ShellFileType, RegisteringAgainRebuildsTheExtensionAndKeepsTheTypesOtherKeys) {
    // The extension key gets an extra value and a subkey, and the type key gets another verb.
    // There is also a stale per-user extension and an older template in place.
    SetValue(kSystem, L".tvd", L"", L"otherfile");
    SetValue(kSystem, L".tvd", L"Content Type", L"text/plain");
    SetValue(kSystem, L".tvd\\OpenWithProgids", L"otherfile", L"");
    SetValue(kSystem, L"tvdfile", L"", L"old description");
    SetValue(kSystem, L"tvdfile\\DefaultIcon", L"", L"C:\\OLD.EXE,0");
    SetValue(kSystem, L"tvdfile\\shell\\edit\\command", L"", L"edit.exe \"%1\"");
    SetValue(kUser, L".tvd", L"", L"stalefile");
    WriteTemplate(machineTemplate_, "an older template, longer than six bytes");
    testsupport::RecordedPrompts prompts;

    Click();
    ExpectRegisteredIn(kSystem);
    EXPECT_EQ(ValueNames(kSystem, L".tvd"), std::vector<std::wstring>{L""}) << "the extension is rebuilt";
    EXPECT_EQ(SubkeyNames(kSystem, L".tvd"), std::vector<std::wstring>{L"ShellNew"});
    EXPECT_EQ(StringValue(kSystem, L"tvdfile\\shell\\edit\\command", L""), L"edit.exe \"%1\"")
        << "other keys of the type stay";
    EXPECT_FALSE(KeyExists(kUser, L".tvd")) << "an earlier per-user extension would hide this one";
    EXPECT_EQ(ReadBytes(machineTemplate_), kEmptyDataFile);
    EXPECT_TRUE(Checked());
    EXPECT_TRUE(prompts.boxes.empty());
}

// Each case registers, then plants extra keys in both places and a per-user template. The next
// click must then remove all of it, whatever the machine template's attributes, and remove that
// template too.
TEST_F(ShellFileType, UnregisteringRemovesBothTreesInBothPlacesAndTheTemplates) {
    struct Case {
        const char* what;
        std::optional<DWORD> templateAttributes;  // nullopt: the template is already gone
    };
    const Case cases[] = {
        {"plain template", FILE_ATTRIBUTE_NORMAL},
        {"template already gone", std::nullopt},
        {"read-only template", FILE_ATTRIBUTE_READONLY},
        {"read-only, hidden, system template", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::RecordedPrompts prompts;
        // The mark is cleared first so that the next click registers.
        SetChecked(false);
        Click();
        ASSERT_TRUE(Checked());
        SetValue(kSystem, L"tvdfile\\shell\\edit\\command", L"", L"edit.exe");
        SetValue(kUser, L".tvd", L"", L"tvdfile");
        SetValue(kUser, L"tvdfile\\shell\\open\\command", L"", L"x");
        // As an earlier version left it, whatever the place of its keys.
        WriteTemplate(userTemplate_, kEmptyDataFile);
        if (c.templateAttributes)
            SetFileAttributesW(machineTemplate_.c_str(), *c.templateAttributes);
        else
            RemoveFile(machineTemplate_);

        Click();
        ExpectNothingIn(kSystem);
        ExpectNothingIn(kUser);
        EXPECT_FALSE(FileExists(machineTemplate_));
        EXPECT_FALSE(FileExists(userTemplate_));
        EXPECT_FALSE(Checked());
        EXPECT_TRUE(prompts.boxes.empty());
    }
}

TEST_F(ShellFileType, TemplateInUseStaysWithoutAMessage) {
    testsupport::RecordedPrompts prompts;
    Click();
    ASSERT_EQ(ReadBytes(machineTemplate_), kEmptyDataFile);
    {
        // Opened without FILE_SHARE_DELETE, so deleting the template fails while held is open. The
        // keys must still go, the mark must clear and no box may open.
        platform::UniqueFile held(
            CreateFileW(machineTemplate_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(held);
        Click();
        ExpectNothingIn(kSystem);
        EXPECT_FALSE(Checked());
    }
    // held is closed by now, and the template is still there.
    EXPECT_TRUE(FileExists(machineTemplate_));
    EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(ShellFileType, DeleteTemplateFileLeavesFoldersAndMissingFilesAlone) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // The process id keeps the folder apart from other test programs running at the same time.
    const std::wstring folder = std::wstring(temp) + L"tolvane template " + std::to_wstring(GetCurrentProcessId());
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    shell::DeleteTemplateFile(folder);
    EXPECT_NE(GetFileAttributesW(folder.c_str()), INVALID_FILE_ATTRIBUTES) << "a folder is no template";
    shell::DeleteTemplateFile(folder + L"\\missing.tvd");
    RemoveDirectoryW(folder.c_str());
}

TEST_F(ShellFileType, RefusedClassesRootFallsBackToTheUsersOwnClassesAndTemplates) {
    // The type key refuses new keys below it, so the write through the classes root fails
    // half-way, as it does for a normal user of a current Windows.
    MakeVolatile(kSystem, L"tvdfile");
    // Another registration's template in the Windows folder, which this user could not write.
    const std::string foreign = "someone else's template";
    // The machine template is someone else's, so its bytes must survive both the registration and
    // the unregistration.
    WriteTemplate(machineTemplate_, foreign);
    testsupport::RecordedPrompts prompts;

    // The write through the classes root fails partway, so what it wrote is taken back and the
    // registration goes to the per-user classes with the per-user template instead.
    Click();
    ExpectRegisteredIn(kUser);
    EXPECT_FALSE(KeyExists(kSystem, L".tvd")) << "half a registration is taken back";
    EXPECT_EQ(ReadBytes(userTemplate_), kEmptyDataFile) << "the per-user keys' template";
    EXPECT_EQ(ReadBytes(machineTemplate_), foreign);
    EXPECT_TRUE(Checked());
    EXPECT_TRUE(prompts.boxes.empty());

    Click();
    ExpectNothingIn(kUser);
    ExpectNothingIn(kSystem);
    EXPECT_FALSE(FileExists(userTemplate_));
    EXPECT_EQ(ReadBytes(machineTemplate_), foreign) << "no machine-wide keys went, so neither does their template";
    EXPECT_FALSE(Checked());
    EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(ShellFileType, CheckMarkShowsTheOutcomeNotTheClick) {
    struct Case {
        const char* what;
        std::function<void()> before;
        bool checkedBefore;
        bool checkedAfter;
    };
    const Case cases[] = {
        {"both places refuse the registration", [] {
             // Volatile type keys in both places refuse the registration everywhere.
             MakeVolatile(kSystem, L"tvdfile");
             MakeVolatile(kUser, L"tvdfile");
         },
         false, false},
        {"an extension that cannot be opened for writing is registered again",
         [] { MakeReadOnlyKey(kSystem, L".tvd"); }, false, true},
        {"checked with nothing registered: the click unregisters", [] {}, true, false},
    };
    // Each case starts from nothing registered and no templates. After the click, the check mark
    // must agree with FileTypeRegistered.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RemoveRegistration();
        RemoveFile(machineTemplate_);
        RemoveFile(userTemplate_);
        c.before();
        SetChecked(c.checkedBefore);
        testsupport::RecordedPrompts prompts;
        Click();
        EXPECT_EQ(Checked(), c.checkedAfter);
        EXPECT_EQ(shell::FileTypeRegistered(), c.checkedAfter);
        // Nothing names a template where no keys were written.
        EXPECT_EQ(FileExists(machineTemplate_) || FileExists(userTemplate_), c.checkedAfter);
        EXPECT_TRUE(prompts.boxes.empty());
    }
    // The last case unregisters, so no extension key remains in either place.
    EXPECT_FALSE(KeyExists(kSystem, L".tvd"));
    EXPECT_FALSE(KeyExists(kUser, L".tvd"));
}

TEST_F(ShellFileType, TemplateThatCannotBeWrittenIsReportedAndTheKeysStay) {
    // A read-only template with other bytes can't be overwritten. Registration reports it in one
    // error box owned by the main window, keeps the keys and the check mark, and leaves the file's
    // bytes as they were.
    WriteTemplate(machineTemplate_, "read-only", FILE_ATTRIBUTE_READONLY);
    testsupport::RecordedPrompts prompts;
    Click();
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, kCannotSave);
    EXPECT_EQ(prompts.boxes[0].title, L"Tolvane");
    EXPECT_EQ(prompts.boxes[0].flags, static_cast<UINT>(MB_OK | MB_ICONERROR));
    EXPECT_EQ(prompts.boxes[0].owner, form->hwnd);
    ExpectRegisteredIn(kSystem);
    EXPECT_TRUE(Checked());
    EXPECT_EQ(ReadBytes(machineTemplate_), "read-only");
}

TEST_F(ShellFileType, StartUpChecksTheItemOnlyWhenTheExtensionOpensForWriting) {
    // Each case opens its own window after setting up the registry, so the fixture's window is
    // closed first.
    form.reset();
    struct Case {
        const char* what;
        std::function<void()> before;
        bool checked;
    };
    // The mark follows whether the extension key opens for writing in either place. A key that is
    // present but read-only, or a type with no extension, leaves it unchecked.
    const Case cases[] = {
        {"nothing registered", [] {}, false},
        {"registered through the classes root", [] { SetValue(kSystem, L".tvd", L"", L"tvdfile"); }, true},
        {"registered in the user's own classes", [] { SetValue(kUser, L".tvd", L"", L"tvdfile"); }, true},
        {"present but not writable", [] { MakeReadOnlyKey(kSystem, L".tvd"); }, false},
        {"only the type, no extension", [] { SetValue(kSystem, L"tvdfile", L"", L"tvd file"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RemoveRegistration();
        c.before();
        form = testsupport::OpenMainWindow();
        EXPECT_EQ(Checked(), c.checked);
        form.reset();
    }
    // A window is made again so that TearDown finds one, as after SetUp.
    form = window::LoadMainWindow();
}
