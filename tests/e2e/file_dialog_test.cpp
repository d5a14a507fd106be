// The real open and save dialogs of TOLVANE, driven as a user drives them: the File command,
// a path typed into the dialog's name field, OK, and the overwrite question.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ansi.h"
#include "platform/registry.h"
#include "platform/unique.h"
#include "tests/test_files.h"
#include "tests/e2e/driver.h"
#include "tolvane/launchlist/data_file_codec.h"
#include "tolvane/resources/resource.h"

namespace launchlist = tolvane::launchlist;
using launchlist::LaunchEntry;
using testfiles::ReadBytes;
using testfiles::WriteBytes;

namespace {

const wchar_t kMainClass[] = L"TolvaneMainWindow";
const wchar_t kNode[] = L"Software\\VB and VBA Program Settings\\Morvik";
// The file-name field of an Explorer-style dialog: cmb13, a ComboBoxEx32 that passes its text
// to its edit (Windows and Wine 8), or the edit edt1 of older templates.
constexpr int kFileNameCombo = 0x47C;
constexpr int kFileNameEdit = 0x480;
using e2e::PollUntil;

std::string Encoded(const std::vector<LaunchEntry>& rows) {
    return launchlist::EncodeDataFile(rows, false, platform::ToAnsi).bytes;
}

HWND FileNameField(HWND dialog) {
    if (HWND combo = GetDlgItem(dialog, kFileNameCombo)) return combo;
    return GetDlgItem(dialog, kFileNameEdit);
}

// A #32770 window of the process other than those already known.
HWND WaitForNewDialog(DWORD processId, const std::vector<HWND>& known, DWORD timeoutMs = e2e::kDefaultTimeoutMs) {
    HWND found = nullptr;
    PollUntil(timeoutMs, [&] {
        for (HWND w : e2e::FindTopLevelWindows(processId, L"#32770")) {
            if (std::find(known.begin(), known.end(), w) == known.end()) {
                found = w;
                return true;
            }
        }
        return false;
    });
    return found;
}

class FileDialog : public testing::Test {
protected:
    void SetUp() override {
        platform::DeleteTree(HKEY_CURRENT_USER, kNode);
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        folder_ = std::wstring(temp) + L"tolvane dialog " + std::to_wstring(GetCurrentProcessId()) + L"\\";
        CreateDirectoryW(folder_.c_str(), nullptr);
    }

    void TearDown() override {
        program_.reset();
        platform::DeleteTree(HKEY_CURRENT_USER, kNode);
        WIN32_FIND_DATAW data;
        {
            platform::UniqueFind find(FindFirstFileW((folder_ + L"*").c_str(), &data));
            if (find) {
                do {
                    if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                        DeleteFileW((folder_ + data.cFileName).c_str());
                } while (FindNextFileW(find.get(), &data));
            }
        }
        RemoveDirectoryW(folder_.c_str());
    }

    HWND StartTolvane() {
        program_.emplace(e2e::Program::Start(L"TOLVANE.EXE", L""));
        return e2e::WaitForMainWindow(program_->ProcessId(), kMainClass);
    }

    DWORD Pid() const { return program_->ProcessId(); }

    // Opens the dialog of a File command and waits until its name field is there.
    HWND OpenDialogOf(HWND window, int command) {
        e2e::PostCommand(window, command);
        HWND dialog = WaitForNewDialog(Pid(), {});
        if (!dialog) return nullptr;
        PollUntil(e2e::kDefaultTimeoutMs, [&] { return FileNameField(dialog) != nullptr; });
        return dialog;
    }

    // What a user does: types the path into the name field and presses OK.
    static void ChooseFile(HWND dialog, const std::wstring& path) {
        HWND field = FileNameField(dialog);
        ASSERT_NE(field, nullptr) << "no file-name field";
        SendMessageTimeoutW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()), SMTO_ABORTIFHUNG, 5000,
                            nullptr);
        ASSERT_EQ(e2e::WindowText(field), path);
        ASSERT_TRUE(e2e::Press(dialog, IDOK));
    }

    std::wstring folder_;
    std::optional<e2e::Program> program_;
};

}  // namespace

TEST_F(FileDialog, OpenShowsTheFileAndSaveAsWritesAndAsksBeforeOverwriting) {
    const std::vector<LaunchEntry> rows{
        {L"C:\\A.EXE", L"", L"-x", launchlist::kNormal, launchlist::kRun},
        {L"C:\\B.EXE", L"C:\\", L"", launchlist::kMinimised, launchlist::kStop},
    };
    const std::wstring source = folder_ + L"source list.tvd";
    WriteBytes(source, Encoded(rows));

    HWND window = StartTolvane();
    ASSERT_NE(window, nullptr);
    HWND listView = FindWindowExW(window, nullptr, L"SysListView32", nullptr);
    ASSERT_NE(listView, nullptr);

    // Open.
    HWND dialog = OpenDialogOf(window, IDM_FILE_OPEN);
    ASSERT_NE(dialog, nullptr) << "no open dialog";
    EXPECT_FALSE(e2e::WindowText(dialog).empty()) << "the system's own title";
    ChooseFile(dialog, source);
    ASSERT_TRUE(e2e::WaitUntilGone(dialog));
    std::vector<std::vector<std::wstring>> shown;
    PollUntil(e2e::kDefaultTimeoutMs, [&] { return (shown = e2e::ReadListView(listView, 5)).size() == 2; });
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], (std::vector<std::wstring>{L"C:\\A.EXE", L"", L"-x", L"普通", L"実行"}));
    EXPECT_EQ(shown[1], (std::vector<std::wstring>{L"C:\\B.EXE", L"C:\\", L"", L"最小化", L"停止"}));
    EXPECT_TRUE(PollUntil(e2e::kDefaultTimeoutMs, [&] { return e2e::WindowText(window) == L"source list.tvd - Tolvane"; }))
        << testing::PrintToString(e2e::WindowText(window));

    // Save As to a new file.
    const std::wstring copy = folder_ + L"copy.tvd";
    dialog = OpenDialogOf(window, IDM_FILE_SAVEAS);
    ASSERT_NE(dialog, nullptr) << "no save dialog";
    ChooseFile(dialog, copy);
    // OFN_CREATEPROMPT may ask before a new file is made (Wine 8's save dialog does not); Yes.
    HWND create = nullptr;
    ASSERT_TRUE(PollUntil(e2e::kDefaultTimeoutMs, [&] {
        create = WaitForNewDialog(Pid(), {dialog}, 0);
        return create || !IsWindow(dialog);
    }));
    if (create) {
        EXPECT_EQ(ReadBytes(copy), "-") << "nothing written before the answer";
        ASSERT_TRUE(e2e::Press(create, IDYES));
    }
    ASSERT_TRUE(e2e::WaitUntilGone(dialog));
    EXPECT_TRUE(PollUntil(e2e::kDefaultTimeoutMs, [&] { return ReadBytes(copy) == Encoded(rows); }));

    // Save As onto the same file: the dialog asks first. No returns to the dialog and writes
    // nothing; Yes writes.
    WriteBytes(copy, "spoilt");
    dialog = OpenDialogOf(window, IDM_FILE_SAVEAS);
    ASSERT_NE(dialog, nullptr) << "no save dialog";
    ChooseFile(dialog, copy);
    HWND question = WaitForNewDialog(Pid(), {dialog});
    ASSERT_NE(question, nullptr) << "no overwrite question";
    EXPECT_EQ(e2e::ButtonIds(question), (std::vector<int>{IDYES, IDNO}));
    EXPECT_FALSE(e2e::WindowText(GetDlgItem(question, 0xFFFF)).empty());
    ASSERT_TRUE(e2e::Press(question, IDNO));
    ASSERT_TRUE(e2e::WaitUntilGone(question));
    // The dialog runs in the window's thread: once that takes a message, No has been acted on.
    ASSERT_TRUE(e2e::WaitUntilAnswering(window));
    EXPECT_TRUE(IsWindow(dialog)) << "No goes back to the dialog";
    EXPECT_EQ(ReadBytes(copy), "spoilt");

    ChooseFile(dialog, copy);
    question = WaitForNewDialog(Pid(), {dialog});
    ASSERT_NE(question, nullptr) << "no overwrite question";
    EXPECT_EQ(ReadBytes(copy), "spoilt") << "nothing written before the answer";
    ASSERT_TRUE(e2e::Press(question, IDYES));
    ASSERT_TRUE(e2e::WaitUntilGone(question));
    ASSERT_TRUE(e2e::WaitUntilGone(dialog));
    EXPECT_TRUE(PollUntil(e2e::kDefaultTimeoutMs, [&] { return ReadBytes(copy) == Encoded(rows); }));
    EXPECT_TRUE(PollUntil(e2e::kDefaultTimeoutMs, [&] { return e2e::WindowText(window) == L"copy.tvd - Tolvane"; }))
        << testing::PrintToString(e2e::WindowText(window));
    EXPECT_TRUE(program_->Running());
}

TEST_F(FileDialog, CancelledOpenLeavesAnEmptyList) {
    const std::wstring source = folder_ + L"list.tvd";
    WriteBytes(source, Encoded({{L"C:\\A.EXE", L"", L"", launchlist::kNormal, launchlist::kRun}}));
    program_.emplace(e2e::Program::Start(L"TOLVANE.EXE", L"\"" + source + L"\""));
    HWND window = e2e::WaitForMainWindow(Pid(), kMainClass);
    ASSERT_NE(window, nullptr);
    HWND listView = FindWindowExW(window, nullptr, L"SysListView32", nullptr);
    ASSERT_EQ(e2e::ReadListView(listView, 1).size(), 1u);

    HWND dialog = OpenDialogOf(window, IDM_FILE_OPEN);
    ASSERT_NE(dialog, nullptr) << "no open dialog";
    // The dialog starts at the current file: its folder, and its name in the field.
    EXPECT_EQ(e2e::WindowText(FileNameField(dialog)), L"list.tvd");
    ASSERT_TRUE(e2e::Press(dialog, IDCANCEL));
    ASSERT_TRUE(e2e::WaitUntilGone(dialog));
    EXPECT_TRUE(PollUntil(e2e::kDefaultTimeoutMs, [&] { return e2e::ReadListView(listView, 1).empty(); }));
    EXPECT_TRUE(e2e::FindTopLevelWindows(Pid(), L"#32770").empty());
}
