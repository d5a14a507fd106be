// The File commands New, Open, Save and Save As on the main window, and ShowFileDialog, with the message
// boxes and file dialogs answered from a script.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <memory>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/test_files.h"
#include "platform/ansi.h"
#include "platform/failure.h"
#include "platform/message_loop.h"
#include "platform/prompts.h"
#include "platform/unique.h"
#include "tests/win/support.h"
#include "tolvane/launchlist/data_file_codec.h"
#include "tolvane/window/file_commands.h"
#include "tolvane/launchlist/file_dialog.h"
#include "tolvane/paths/path_fs.h"
#include "tolvane/resources/resource.h"
#include "tolvane/startup/hand_over_rules.h"
#include "tolvane/startup/program.h"
#include "tolvane/window/frm_main.h"
#include "tolvane/window/list_view.h"

namespace launchlist = tolvane::launchlist;
namespace paths = tolvane::paths;
namespace window = tolvane::window;
using launchlist::LaunchEntry;
using testfiles::ReadBytes;
using testfiles::WriteBytes;

namespace {

// The question asked before a changed list is replaced or left; the tests compare box texts with
// these strings exactly, so they must match the program's texts character for character.
const wchar_t kConfirmSave[] = L"リストの内容が変更されています。\n保存しますか？";
const wchar_t kCannotSave[] = L"ファイルを保存できません。";
const wchar_t kNotDataFile[] = L"Tolvaneのデータファイルではありません。";
// The filter in the bar-separated form the commands pass; DialogFilter turns each bar into a NUL.
const wchar_t kTvdAndAll[] = L"tvdファイル (*.tvd)|*.tvd|全てのファイル (*.*)|*.*";
const wchar_t kAllOnly[] = L"全てのファイル (*.*)|*.*";
// Every open dialog of the File commands must carry exactly these flags; the save dialogs carry
// kSaveFlags instead.
constexpr DWORD kOpenFlags = OFN_LONGNAMES | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER | OFN_NOCHANGEDIR;
constexpr DWORD kSaveFlags =
    OFN_LONGNAMES | OFN_CREATEPROMPT | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_EXPLORER | OFN_NOCHANGEDIR;
// Pins the combined values, so that a change in any of the flag constants fails at compile time.
static_assert(kOpenFlags == 0x28100C && kSaveFlags == 0x28200E);

// Rows in the order the list keeps them (ascending on the path).
const LaunchEntry kEdited{L"C:\\EDITED.EXE", L"C:\\", L"-e", launchlist::kMaximised, launchlist::kRun};
// list.tvd holds kStoredA and kStoredB; old.tvd and read-only.tvd hold kOld, so a file still equal
// to Encoded({kOld}) proves that nothing overwrote it.
const LaunchEntry kStoredA{L"C:\\A.EXE", L"", L"", launchlist::kNormal, launchlist::kStop};
const LaunchEntry kStoredB{L"C:\\B.EXE", L"C:\\W", L"x y", launchlist::kMinimised, launchlist::kRun};
const LaunchEntry kOld{L"C:\\OLD.EXE", L"", L"", launchlist::kNormal, launchlist::kRun};

// Message boxes and file dialogs, from scripts.
struct BoxesAndDialogs : testsupport::ScriptedPrompts {
    // Scripts both kinds of prompt: the answers are used in the order listed, and each case checks
    // afterwards that both queues are empty and what was shown.
    BoxesAndDialogs() : testsupport::ScriptedPrompts(kBoxes | kFileDialogs) {}
};

// The bytes a data file holds for these rows; a file "holds" rows in these tests only when its
// bytes equal this encoding.
std::string Encoded(const std::vector<LaunchEntry>& rows) {
    return launchlist::EncodeDataFile(rows, false, platform::ToAnsi).bytes;
}


class FileCommands : public testsupport::FormTest {
protected:
    void SetUp() override {
        // The temp path is put into its stored form first, because ShowFileDialog returns stored
        // forms of the chosen paths and the cases compare file names exactly.
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        // The stored form, so that paths that went through the dialog compare equal.
        const std::wstring base = paths::GetActualPathName(temp);
        // The process id keeps the folders of test processes that run at the same time apart.
        folder_ = base + L"tolvane-files-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
        // Removes whatever an earlier run left behind, so that CreateDirectoryW succeeds.
        testfiles::RemoveTree(folder_);
        ASSERT_TRUE(CreateDirectoryW(folder_.c_str(), nullptr));
        // The form is made only after the folder exists, and TearDown undoes the two steps in the
        // reverse order.
        FormTest::SetUp();
    }
    void TearDown() override {
        FormTest::TearDown();
        testfiles::RemoveTree(folder_);
    }

    std::wstring Path(const std::wstring& name) const { return folder_ + name; }

    // The files every case starts from; anything else in the folder is removed.
    void MakeFixtureFiles() {
        // Rebuilt for every case, so that a file written by one case, such as saved.tvd, cannot
        // change what the next case sees.
        testfiles::RemoveTree(folder_);
        ASSERT_TRUE(CreateDirectoryW(folder_.c_str(), nullptr));
        WriteBytes(Path(L"old.tvd"), Encoded({kOld}));
        WriteBytes(Path(L"list.tvd"), Encoded({kStoredA, kStoredB}));
        WriteBytes(Path(L"not data.tvd"), "hello");
        WriteBytes(Path(L"read-only.tvd"), Encoded({kOld}));
        // The attribute is set only after the file has been written; from here on every save onto
        // it fails and it keeps Encoded({kOld}).
        ASSERT_TRUE(SetFileAttributesW(Path(L"read-only.tvd").c_str(), FILE_ATTRIBUTE_READONLY));
    }

    // Puts the list into a case's starting state without any command: rows through AddRead, then
    // the name and the changed flag set directly, and the view refreshed so that ShownRows matches
    // the list.
    void SetState(const std::vector<LaunchEntry>& rows, const std::wstring& fileName, bool changed) {
        form->list.Clear();
        form->list.AddRead(rows);
        form->list.CurrentFileName = fileName;
        form->list.ListChanged = changed;
        window::RefreshListView(*form);
    }

    // Sent, not posted, so the command and every prompt it shows have finished when Command
    // returns.
    void Command(WORD id) { SendMessageW(form->hwnd, WM_COMMAND, MAKEWPARAM(id, 0), 0); }

    // Rows the list view shows; compared with the list's own entries to prove that the view
    // follows the list.
    int ShownRows() { return ListView_GetItemCount(form->Control(window::Control::lvwPracSoft)); }

    // For example "*old.tvd - Tolvane": a leading star while the list is changed, and "無題" in
    // place of the name when there is no file name.
    std::wstring Caption() {
        wchar_t caption[MAX_PATH] = L"";
        GetWindowTextW(form->hwnd, caption, MAX_PATH);
        return caption;
    }
    std::wstring folder_;
};

// What the helper thread saw of a real dialog of this process.
struct DialogSeen {
    // Filled in by the helper thread and read by the test only after that thread has been joined.
    bool found = false;
    std::wstring title;
    std::wstring nameField;
    std::vector<std::wstring> fileTypes;
};

struct DialogSearch {
    // The window to pass over: the file dialog itself, while waiting for the question it may
    // raise.
    HWND skip;
    HWND found;
};

// EnumWindows callback that stops the enumeration, by returning FALSE, at the first visible
// dialog-class window of this process other than skip.
BOOL CALLBACK FindOwnDialog(HWND window, LPARAM param) {
    auto& search = *reinterpret_cast<DialogSearch*>(param);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t name[16] = L"";
    GetClassNameW(window, name, 16);
    if (window != search.skip && process == GetCurrentProcessId() && IsWindowVisible(window) &&
        std::wstring(name) == L"#32770") {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

// A visible #32770 window of this process other than `skip`, waited for up to 15 s.
HWND WaitForOwnDialog(HWND skip, const std::function<bool()>& stop = [] { return false; }) {
    // 750 tries at 20 ms apart give the 15 s; stop is checked only after a search that found
    // nothing, so a window found in the same round still wins.
    for (int i = 0; i < 750; ++i) {
        DialogSearch search{skip, nullptr};
        EnumWindows(FindOwnDialog, reinterpret_cast<LPARAM>(&search));
        if (search.found) return search.found;
        if (stop()) return nullptr;
        Sleep(20);
    }
    return nullptr;
}

std::wstring TextOf(HWND window) {
    wchar_t text[1024] = L"";
    // Text longer than the buffer is cut short, which is enough for the titles and names compared
    // here.
    GetWindowTextW(window, text, 1024);
    return text;
}

// Answers the next real file dialog of this process from another thread, as a user would:
// types the path into the name field (or cancels when it is empty) and presses OK.
std::thread AnswerRealDialog(DialogSeen& seen, std::wstring path) {
    // path is captured by value, because the thread may outlive the argument; seen is captured by
    // reference, so the caller must join the thread before it reads or destroys seen.
    return std::thread([&seen, path] {
        HWND dialog = WaitForOwnDialog(nullptr);
        if (!dialog) return;
        HWND field = nullptr;
        // The name field can appear after the dialog window does, so it is polled on the same 15 s
        // schedule.
        for (int i = 0; i < 750 && !field; ++i) {
            Sleep(20);
            // The name field: cmb13 (a ComboBoxEx32, which passes its text to its edit), or
            // edt1 in older templates.
            field = GetDlgItem(dialog, 0x47C);
            if (!field) field = GetDlgItem(dialog, 0x480);
        }
        seen.found = true;
        seen.title = TextOf(dialog);
        if (field) seen.nameField = TextOf(field);
        HWND types = GetDlgItem(dialog, 0x470);  // cmb1
        for (LRESULT i = 0, n = SendMessageW(types, CB_GETCOUNT, 0, 0); i < n; ++i) {
            wchar_t item[256] = L"";
            // An item of 256 characters or more is recorded as empty text instead of overflowing
            // item.
            if (SendMessageW(types, CB_GETLBTEXTLEN, i, 0) < 256)
                SendMessageW(types, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item));
            seen.fileTypes.emplace_back(item);
        }
        if (field && !path.empty())
            SendMessageW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
        // An empty path, or a dialog without a name field, is answered with Cancel.
        const int button = field && !path.empty() ? IDOK : IDCANCEL;
        // Posted so that this thread never blocks inside the dialog; lParam carries the button's
        // handle, as a click on the button would.
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
        // A question on the way out (create or overwrite) is answered Yes.
        if (HWND question = WaitForOwnDialog(dialog, [dialog] { return !IsWindow(dialog); }))
            PostMessageW(question, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED), 0);
    });
}

struct ExpectedBox {
    // Compared with the shown box's text exactly.
    const wchar_t* text;
    // Compared exactly as well, so the icon bits count.
    UINT flags;
};

struct ExpectedDialog {
    // true: a save dialog; false: an open dialog.
    bool save;
    // The name the dialog must start at; empty for a save offer.
    std::wstring startName;
};

struct Case {
    const char* name;
    // Starting state.
    std::vector<LaunchEntry> rows;
    std::wstring fileName;
    bool changed;
    WORD command;
    // The script.
    std::vector<int> boxAnswers;
    // An empty optional cancels that dialog.
    std::vector<std::optional<std::wstring>> dialogAnswers;
    // What must follow.
    std::vector<LaunchEntry> rowsAfter;
    std::wstring fileNameAfter;
    bool changedAfter;
    std::wstring caption;
    std::vector<ExpectedBox> boxes;
    std::vector<ExpectedDialog> dialogs;
    // Files and the rows they must hold afterwards; an empty list: the file must not exist.
    std::vector<std::pair<std::wstring, std::vector<LaunchEntry>>> files;
};

}  // namespace

TEST_F(FileCommands, CommandsFollowTheirAnswers) {
    const std::wstring old = Path(L"old.tvd");
    const std::wstring list = Path(L"list.tvd");
    const std::wstring saved = Path(L"saved.tvd");
    const std::wstring readOnly = Path(L"read-only.tvd");
    // The question carries no icon, unlike the two error boxes.
    const ExpectedBox confirm{kConfirmSave, MB_YESNOCANCEL};
    const ExpectedBox cannotSave{kCannotSave, MB_OK | MB_ICONERROR};
    const ExpectedBox notData{kNotDataFile, MB_OK | MB_ICONERROR};
    // The save offer starts from an empty name even when the list has a file name.
    const ExpectedDialog saveOffer{true, L""};
    const std::vector<LaunchEntry> none;
    const std::vector<LaunchEntry> edited{kEdited};
    const std::vector<LaunchEntry> stored{kStoredA, kStoredB};
    const std::vector<LaunchEntry> oldRows{kOld};
    const std::optional<std::wstring> cancel;

    // Read "New, changed, Yes, saved" as: the question is answered Yes and the save dialog with
    // saved.tvd, so the list ends empty, untitled and unchanged, saved.tvd holds the edited rows
    // and old.tvd is untouched. A failed save on Save or Save As still takes the chosen name,
    // while New and Open keep the old one.
    const Case cases[] = {
        {"New, unchanged: no question", edited, old, false, IDM_FILE_NEW, {}, {},
         none, L"", false, L"Tolvane", {}, {}, {{old, oldRows}}},
        {"New, changed, Cancel", edited, old, true, IDM_FILE_NEW, {IDCANCEL}, {},
         edited, old, true, L"*old.tvd - Tolvane", {confirm}, {}, {{old, oldRows}}},
        {"New, changed, No", edited, old, true, IDM_FILE_NEW, {IDNO}, {},
         none, L"", false, L"Tolvane", {confirm}, {}, {{old, oldRows}}},
        {"New, changed, Yes, save dialog cancelled", edited, old, true, IDM_FILE_NEW, {IDYES}, {cancel},
         edited, old, true, L"*old.tvd - Tolvane", {confirm}, {saveOffer}, {{old, oldRows}}},
        {"New, changed, Yes, saved", edited, old, true, IDM_FILE_NEW, {IDYES}, {saved},
         none, L"", false, L"Tolvane", {confirm}, {saveOffer}, {{saved, edited}, {old, oldRows}}},
        {"New, changed, Yes, the save fails: the list stays", edited, L"", true, IDM_FILE_NEW, {IDYES, IDOK},
         {readOnly}, edited, L"", true, L"*無題 - Tolvane", {confirm, cannotSave}, {saveOffer}, {{readOnly, oldRows}}},
        {"New, changed, Yes, save into a missing folder fails: the list stays", edited, old, true, IDM_FILE_NEW,
         {IDYES, IDOK}, {Path(L"missing\\x.tvd")}, edited, old, true, L"*old.tvd - Tolvane",
         {confirm, cannotSave}, {saveOffer}, {{Path(L"missing\\x.tvd"), none}}},

        {"Open, unchanged, untitled: read", edited, L"", false, IDM_FILE_OPEN, {}, {list},
         stored, list, false, L"list.tvd - Tolvane", {}, {{false, L""}}, {{list, stored}}},
        {"Open, titled: the dialog starts at the current file", edited, old, false, IDM_FILE_OPEN, {}, {list},
         stored, list, false, L"list.tvd - Tolvane", {}, {{false, old}}, {}},
        {"Open, changed, No, dialog cancelled: empty and untitled, still changed", edited, old, true,
         IDM_FILE_OPEN, {IDNO}, {cancel}, none, L"", true, L"*無題 - Tolvane", {confirm}, {{false, old}}, {}},
        {"Open, unchanged, dialog cancelled: empty and untitled", edited, old, false, IDM_FILE_OPEN, {}, {cancel},
         none, L"", false, L"Tolvane", {}, {{false, old}}, {}},
        {"Open, changed, Cancel: nothing happens", edited, old, true, IDM_FILE_OPEN, {IDCANCEL}, {},
         edited, old, true, L"*old.tvd - Tolvane", {confirm}, {}, {}},
        {"Open a file that is no data file: empty, untitled, unchanged", edited, old, true, IDM_FILE_OPEN,
         {IDNO, IDOK}, {Path(L"not data.tvd")}, none, L"", false, L"Tolvane", {confirm, notData}, {{false, old}}, {}},
        {"Open, changed, Yes: the save offer starts empty and keeps the file name", edited, old, true,
         IDM_FILE_OPEN, {IDYES}, {saved, list}, stored, list, false, L"list.tvd - Tolvane",
         {confirm}, {saveOffer, {false, old}}, {{saved, edited}, {old, oldRows}}},
        {"Open, changed, Yes, the save fails: the list stays", edited, old, true, IDM_FILE_OPEN, {IDYES, IDOK},
         {readOnly}, edited, old, true, L"*old.tvd - Tolvane",
         {confirm, cannotSave}, {saveOffer}, {{readOnly, oldRows}}},

        {"Save, untitled: asks, then writes", edited, L"", true, IDM_FILE_SAVE, {}, {saved},
         edited, saved, false, L"saved.tvd - Tolvane", {}, {saveOffer}, {{saved, edited}}},
        {"Save, untitled, dialog cancelled", edited, L"", true, IDM_FILE_SAVE, {}, {cancel},
         edited, L"", true, L"*無題 - Tolvane", {}, {saveOffer}, {{saved, none}}},
        {"Save, titled: writes without a dialog", edited, old, true, IDM_FILE_SAVE, {}, {},
         edited, old, false, L"old.tvd - Tolvane", {}, {}, {{old, edited}}},
        {"Save, titled, unchanged: writes all the same", stored, old, false, IDM_FILE_SAVE, {}, {},
         stored, old, false, L"old.tvd - Tolvane", {}, {}, {{old, stored}}},
        {"Save onto a read-only file: still changed", edited, readOnly, true, IDM_FILE_SAVE, {IDOK}, {},
         edited, readOnly, true, L"*read-only.tvd - Tolvane", {cannotSave}, {}, {{readOnly, oldRows}}},
        {"Save, untitled, into a missing folder: still changed", edited, L"", true, IDM_FILE_SAVE, {IDOK},
         {Path(L"missing\\x.tvd")}, edited, Path(L"missing\\x.tvd"), true, L"*x.tvd - Tolvane",
         {cannotSave}, {saveOffer}, {{Path(L"missing\\x.tvd"), none}}},

        {"Save As, titled: asks with an empty start", edited, old, false, IDM_FILE_SAVEAS, {}, {saved},
         edited, saved, false, L"saved.tvd - Tolvane", {}, {saveOffer}, {{saved, edited}, {old, oldRows}}},
        {"Save As, dialog cancelled: nothing changes", edited, old, true, IDM_FILE_SAVEAS, {}, {cancel},
         edited, old, true, L"*old.tvd - Tolvane", {}, {saveOffer}, {{saved, none}, {old, oldRows}}},
        {"Save As onto a read-only file: named, still changed", edited, old, true, IDM_FILE_SAVEAS, {IDOK},
         {readOnly}, edited, readOnly, true, L"*read-only.tvd - Tolvane",
         {cannotSave}, {saveOffer}, {{readOnly, oldRows}}},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh fixture files for every case, so no case sees another's writes.
        MakeFixtureFiles();
        SetState(c.rows, c.fileName, c.changed);
        {
            // prompts lives only inside this block, so the list, the caption and the files are
            // checked after it has gone.
            BoxesAndDialogs prompts;
            prompts.boxAnswers.assign(c.boxAnswers.begin(), c.boxAnswers.end());
            prompts.dialogAnswers.assign(c.dialogAnswers.begin(), c.dialogAnswers.end());
            Command(c.command);

            // An answer left over means that the command showed fewer prompts than the script
            // expects.
            EXPECT_TRUE(prompts.boxAnswers.empty()) << "a scripted message box was not shown";
            EXPECT_TRUE(prompts.dialogAnswers.empty()) << "a scripted dialog was not shown";
            // ASSERT rather than EXPECT, so that the loop below never indexes past the end of
            // either vector.
            ASSERT_EQ(prompts.boxes.size(), c.boxes.size());
            for (size_t i = 0; i < c.boxes.size(); ++i) {
                EXPECT_EQ(prompts.boxes[i].text, c.boxes[i].text) << "box " << i;
                EXPECT_EQ(prompts.boxes[i].title, L"Tolvane") << "box " << i;
                EXPECT_EQ(prompts.boxes[i].flags, c.boxes[i].flags) << "box " << i;
                EXPECT_EQ(prompts.boxes[i].owner, form->hwnd) << "box " << i;
            }
            ASSERT_EQ(prompts.dialogs.size(), c.dialogs.size());
            for (size_t i = 0; i < c.dialogs.size(); ++i) {
                const platform::FileDialogCall& call = prompts.dialogs[i];
                EXPECT_EQ(call.save, c.dialogs[i].save) << "dialog " << i;
                EXPECT_EQ(call.startName, c.dialogs[i].startName) << "dialog " << i;
                EXPECT_EQ(call.filter, kTvdAndAll) << "dialog " << i;
                // The File commands pass no title, which leaves the system's own title.
                EXPECT_EQ(call.title, L"") << "dialog " << i;
                EXPECT_EQ(call.flags, c.dialogs[i].save ? kSaveFlags : kOpenFlags) << "dialog " << i;
                EXPECT_EQ(call.owner, form->hwnd) << "dialog " << i;
            }
        }
        EXPECT_EQ(form->list.Entries(), c.rowsAfter);
        EXPECT_EQ(ShownRows(), static_cast<int>(c.rowsAfter.size())) << "the view shows the list";
        EXPECT_EQ(form->list.CurrentFileName, c.fileNameAfter);
        EXPECT_EQ(form->list.ListChanged, c.changedAfter);
        EXPECT_EQ(Caption(), c.caption);
        for (const auto& [path, rows] : c.files) {
            // ReadBytes gives "-" for a file that does not exist, which is how an empty row list
            // means "must not exist".
            EXPECT_EQ(ReadBytes(path), rows.empty() ? "-" : Encoded(rows)) << testing::PrintToString(path);
        }
    }
}

TEST_F(FileCommands, OpenDialogShowsAnEmptyListWhileItIsUp) {
    // The list has a file name but no changes, so Open asks no question and goes straight to the
    // dialog.
    SetState({kEdited, kOld}, Path(L"old.tvd"), false);
    BoxesAndDialogs prompts;
    // -1 stays only if the answerer is never called, and then the check below fails too.
    int shownWhileAsked = -1;
    platform::SetFileDialogAnswerer([&](const platform::FileDialogCall&) -> std::optional<std::wstring> {
        shownWhileAsked = ShownRows();
        return std::nullopt;
    });
    Command(IDM_FILE_OPEN);
    // The list has been emptied and the view refreshed before the dialog appears, not after it
    // closes.
    EXPECT_EQ(shownWhileAsked, 0) << "the view must not show rows the list no longer has";
}

TEST_F(FileCommands, SavedFileReadsBackThroughOpen) {
    MakeFixtureFiles();
    // The rows are given out of order; the list keeps its own order, and the round trip must give
    // back exactly that order.
    SetState({kStoredB, kEdited, kStoredA}, L"", true);
    BoxesAndDialogs prompts;
    // One answer for Save's dialog and one for Open's; New asks nothing, because the list is
    // unchanged after the save.
    prompts.dialogAnswers = {Path(L"round trip.tvd"), Path(L"round trip.tvd")};
    Command(IDM_FILE_SAVE);
    const std::vector<LaunchEntry> before = form->list.Entries();
    Command(IDM_FILE_NEW);
    EXPECT_EQ(form->list.Count(), 0u);
    Command(IDM_FILE_OPEN);
    EXPECT_EQ(form->list.Entries(), before);
    EXPECT_EQ(form->list.CurrentFileName, Path(L"round trip.tvd"));
    EXPECT_FALSE(form->list.ListChanged);
    EXPECT_TRUE(prompts.boxes.empty());
}

// true from ConfirmSaveChanges means the caller may go on and replace or leave the list.
TEST_F(FileCommands, ConfirmSaveChangesResult) {
    struct Step {
        const char* name;
        bool changed;
        int boxAnswer;  // 0: no box expected
        std::optional<std::wstring> dialogAnswer;
        bool dialogExpected;
        bool result;
    };
    MakeFixtureFiles();
    const Step steps[] = {
        {"unchanged", false, 0, std::nullopt, false, true},
        {"Cancel", true, IDCANCEL, std::nullopt, false, false},
        {"No", true, IDNO, std::nullopt, false, true},
        {"Yes, dialog cancelled", true, IDYES, std::nullopt, true, false},
        {"Yes, saved", true, IDYES, Path(L"confirm.tvd"), true, true},
        {"Yes, the save fails", true, IDYES, Path(L"read-only.tvd"), true, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        SetState({kEdited}, Path(L"old.tvd"), s.changed);
        BoxesAndDialogs prompts;
        if (s.boxAnswer) prompts.boxAnswers.push_back(s.boxAnswer);
        if (s.dialogExpected) prompts.dialogAnswers.push_back(s.dialogAnswer);
        // Where a file is chosen but the step expects false, the save fails, and its error box
        // also needs an answer.
        if (s.dialogAnswer && !s.result) prompts.boxAnswers.push_back(IDOK);  // the save-failure message
        EXPECT_EQ(window::ConfirmSaveChanges(*form), s.result);
        EXPECT_TRUE(prompts.boxAnswers.empty());
        EXPECT_TRUE(prompts.dialogAnswers.empty());
        // The offer to save touches neither the name nor the flag.
        EXPECT_EQ(form->list.CurrentFileName, Path(L"old.tvd"));
        EXPECT_EQ(form->list.ListChanged, s.changed);
        EXPECT_EQ(form->list.Count(), 1u);
    }
    // Only the "Yes, saved" step writes confirm.tvd; the save onto read-only.tvd fails.
    EXPECT_EQ(ReadBytes(Path(L"confirm.tvd")), Encoded({kEdited}));
}

TEST_F(FileCommands, ShowFileDialogBuildsTheCallAndReturnsTheStoredPath) {
    // A file whose name has upper-case letters; the dialog is answered in lower case, to show that
    // the stored spelling is what comes back.
    WriteBytes(Path(L"MixedCase.TVD"), "x");
    const std::wstring stored = Path(L"MixedCase.TVD");
    std::wstring lower = stored;
    CharLowerBuffW(lower.data(), static_cast<DWORD>(lower.size()));
    // Makes sure the whole path has upper-case letters, since otherwise the cases could not tell
    // the two spellings apart.
    ASSERT_NE(lower, stored);

    struct Case {
        const char* name;
        int mode;
        std::wstring filter;
        std::wstring title;
        DWORD flags;
        std::optional<std::wstring> answer;
        // Expected.
        int result;
        bool dialogShown;
        bool save;
        std::wstring callFilter;
        DWORD callFlags;
        std::wstring nameAfter;
    };
    const std::wstring start = L"C:\\start name.tvd";
    // Mode 0 opens and mode 1 saves; any other mode returns kInvalidArgument without a dialog and
    // leaves the name alone. In the fifth case, lower minus the 13 characters of "mixedcase.tvd"
    // leaves the folder in lower case, and the result is folder_ in its stored form followed by
    // "new NAME.tvd" as typed.
    const Case cases[] = {
        {"open, own filter after the given one", 0, L"tvdファイル (*.tvd)|*.tvd|", L"", 0, lower,
         0, true, false, kTvdAndAll, kOpenFlags, stored},
        {"save, empty filter: the own filter alone", 1, L"", L"", 0, lower,
         0, true, true, kAllOnly, kSaveFlags, stored},
        {"flags given are used, plus Explorer and no change of folder", 0, L"", L"", OFN_READONLY, lower,
         0, true, false, kAllOnly, OFN_READONLY | OFN_EXPLORER | OFN_NOCHANGEDIR, stored},
        {"save flags given", 1, L"", L"Pick", OFN_OVERWRITEPROMPT, lower,
         0, true, true, kAllOnly, OFN_OVERWRITEPROMPT | OFN_EXPLORER | OFN_NOCHANGEDIR, stored},
        {"a new name in an existing folder is kept as typed behind the stored folder", 1, L"", L"", 0,
         lower.substr(0, lower.size() - 13) + L"new NAME.tvd", 0, true, true, kAllOnly, kSaveFlags,
         folder_ + L"new NAME.tvd"},
        {"a file used as a folder keeps the whole chosen name", 1, L"", L"", 0, lower + L"\\x.tvd", 0, true,
         true, kAllOnly, kSaveFlags, stored + L"\\x.tvd"},
        {"cancelled: the name stays", 0, L"", L"", 0, std::nullopt, platform::kCancelled, true, false, kAllOnly,
         kOpenFlags, start},
        {"mode 2: no dialog", 2, L"", L"", 0, lower, platform::kInvalidArgument, false, false, L"", 0, start},
        {"mode -1: no dialog", -1, L"", L"", 0, lower, platform::kInvalidArgument, false, false, L"", 0, start},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<platform::FileDialogCall> calls;
        platform::SetFileDialogAnswerer([&](const platform::FileDialogCall& call) {
            calls.push_back(call);
            return c.answer;
        });
        // name goes both ways: the dialog starts from it, and it changes only when the call
        // returns 0.
        std::wstring name = start;
        EXPECT_EQ(launchlist::ShowFileDialog(form->hwnd, name, c.mode, c.filter, c.title, c.flags), c.result);
        // Reset before the ASSERT below, so that an ASSERT leaving the test cannot leave the
        // answerer in place.
        platform::SetFileDialogAnswerer(nullptr);
        EXPECT_EQ(name, c.nameAfter);
        ASSERT_EQ(calls.size(), c.dialogShown ? 1u : 0u);
        if (!c.dialogShown) continue;
        EXPECT_EQ(calls[0].owner, form->hwnd);
        EXPECT_EQ(calls[0].save, c.save);
        EXPECT_EQ(calls[0].startName, start);
        EXPECT_EQ(calls[0].filter, c.callFilter);
        EXPECT_EQ(calls[0].title, c.title);
        EXPECT_EQ(calls[0].flags, c.callFlags);
    }
}

TEST_F(FileCommands, RealDialogStartsAtTheNameAndKeepsTheCurrentFolder) {
    WriteBytes(Path(L"Chosen File.tvd"), "x");
    std::wstring lower = Path(L"Chosen File.tvd");
    CharLowerBuffW(lower.data(), static_cast<DWORD>(lower.size()));
    wchar_t before[MAX_PATH];
    // Kept to show afterwards that the dialog did not move the current folder.
    GetCurrentDirectoryW(MAX_PATH, before);
    struct Case {
        const char* name;
        int mode;
        std::wstring title;
        std::wstring typed;  // empty: Cancel
        int result;
        std::wstring nameAfter;
    };
    const std::wstring start = Path(L"start.tvd");
    const Case cases[] = {
        {"open, chosen", 0, L"", lower, 0, Path(L"Chosen File.tvd")},
        // A new name stays as typed behind the stored folder.
        {"save, new name, own title", 1, L"Pick a list", lower + L"x", 0, Path(L"chosen file.tvdx")},
        {"open, cancelled", 0, L"", L"", platform::kCancelled, start},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogSeen seen;
        // Started before the call, because ShowFileDialog blocks until the real dialog has closed.
        std::thread user = AnswerRealDialog(seen, c.typed);
        std::wstring name = start;
        const int result =
            launchlist::ShowFileDialog(form->hwnd, name, c.mode, L"tvdファイル (*.tvd)|*.tvd|", c.title, 0);
        // Joined before seen is read, as AnswerRealDialog requires.
        user.join();
        ASSERT_TRUE(seen.found) << "no dialog appeared";
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(name, c.nameAfter);
        // Even though start is a whole path, the field holds only its file name, and the dialog
        // opens in its folder.
        EXPECT_EQ(seen.nameField, L"start.tvd") << "the dialog starts at the incoming name, in its folder";
        EXPECT_EQ(seen.fileTypes,
                  (std::vector<std::wstring>{L"tvdファイル (*.tvd)", L"全てのファイル (*.*)"}));
        if (c.title.empty()) {
            EXPECT_FALSE(seen.title.empty()) << "the system's own title";
        } else {
            EXPECT_EQ(seen.title, c.title);
        }
        wchar_t after[MAX_PATH];
        GetCurrentDirectoryW(MAX_PATH, after);
        EXPECT_STREQ(after, before) << "the dialog must not move the current folder";
    }
}

TEST(FileDialogFilter, BarsBecomeNulsEndedByTwo) {
    using namespace std::string_literals;
    struct Case {
        std::wstring barred;
        std::wstring expected;
    };
    // A trailing bar adds no empty entry, and an empty filter still gives the two closing NULs.
    const Case cases[] = {
        {L"A (*.a)|*.a", L"A (*.a)\0*.a\0\0"s},
        {L"A (*.a)|*.a|", L"A (*.a)\0*.a\0\0"s},
        {L"tvd|*.tvd|all|*.*", L"tvd\0*.tvd\0all\0*.*\0\0"s},
        {L"", L"\0\0"s},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::DialogFilter(c.barred), c.expected) << testing::PrintToString(c.barred);
    }
}

// Exit, the close box, Alt+F4 and the end of the session all offer to save a changed list; an
// answer that keeps the list keeps the window, and the session end is refused.
TEST_F(FileCommands, QuittingWithChangesAsksAndCanStay) {
    // read-only.tvd is needed for the third way of staying.
    MakeFixtureFiles();
    struct Way {
        const char* name;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        // WM_QUERYENDSESSION refuses the end of the session with FALSE; for the other three
        // messages the window returns 0.
        LRESULT staying;  // what the window answers when the user stays
    };
    const Way ways[] = {
        {"Exit", WM_COMMAND, MAKEWPARAM(IDM_FILE_EXIT, 0), 0, 0},
        {"close box", WM_CLOSE, 0, 0, 0},
        {"Alt+F4", WM_SYSCOMMAND, SC_CLOSE, 0, 0},
        {"session end", WM_QUERYENDSESSION, 0, 0, FALSE},
    };
    struct Stay {
        const char* name;
        std::deque<int> boxes;
        std::deque<std::optional<std::wstring>> dialogs;
    };
    const Stay stays[] = {
        {"Cancel", {IDCANCEL}, {}},
        {"Yes, dialog cancelled", {IDYES}, {std::nullopt}},
        {"Yes, the save fails", {IDYES, IDOK}, {Path(L"read-only.tvd")}},
    };
    // Four ways of quitting, each with three ways of staying: twelve runs, each from the same
    // changed list.
    for (const Way& way : ways) {
        for (const Stay& stay : stays) {
            SCOPED_TRACE(std::string(way.name) + ", " + stay.name);
            SetState({kEdited}, Path(L"old.tvd"), true);
            BoxesAndDialogs prompts;
            prompts.boxAnswers = stay.boxes;
            prompts.dialogAnswers = stay.dialogs;
            // Sent synchronously, so every prompt has been answered before the result is compared.
            EXPECT_EQ(SendMessageW(form->hwnd, way.message, way.wParam, way.lParam), way.staying);
            ASSERT_TRUE(IsWindow(form->hwnd));
            // The first box must be the save question, whatever box follows it.
            ASSERT_FALSE(prompts.boxes.empty());
            EXPECT_EQ(prompts.boxes[0].text, kConfirmSave);
            EXPECT_TRUE(prompts.boxAnswers.empty());
            EXPECT_TRUE(form->list.ListChanged);
        }
    }
    // Unchanged, the session may end without a question.
    SetState({kEdited}, Path(L"old.tvd"), false);
    // Records without answering; the check is that no box appears at all.
    testsupport::RecordedPrompts none;
    // TRUE lets the session end.
    EXPECT_EQ(SendMessageW(form->hwnd, WM_QUERYENDSESSION, 0, 0), TRUE);
    EXPECT_TRUE(none.boxes.empty());
}

// A fixed name in the temp folder rather than under folder_: folder_ carries the process id, and
// the death test runs its statement in another process, which must write where this one reads.
static std::wstring QuitSavePath() {
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + L"tolvane-quit-save.tvd";
}

TEST_F(FileCommands, QuittingAfterNoOrASaveEndsTheProgram) {
    for (int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer == IDNO ? "No" : "Yes");
        // Deleted first, so that a file left by an earlier run cannot pass the No case.
        DeleteFileW(QuitSavePath().c_str());
        // The program must end through its own path with exit code 0; ExitProcess(3) runs only if
        // WM_CLOSE did not end the process, and the exit code 3 then fails the test.
        EXPECT_EXIT(
            {
                SetState({kEdited}, Path(L"old.tvd"), true);
                testsupport::RecordedPrompts boxes(answer);
                platform::SetFileDialogAnswerer(
                    [](const platform::FileDialogCall&) { return std::optional<std::wstring>(QuitSavePath()); });
                SendMessageW(form->hwnd, WM_CLOSE, 0, 0);
                ExitProcess(3);
            },
            testing::ExitedWithCode(0), "");
        // Yes wrote the list before the end; No wrote nothing.
        EXPECT_EQ(ReadBytes(QuitSavePath()), answer == IDYES ? Encoded({kEdited}) : std::string("-"));
        DeleteFileW(QuitSavePath().c_str());
    }
}

TEST_F(FileCommands, SaveAsAddsTheDataFileExtensionToABareName) {
    SetState({kEdited}, L"", true);
    BoxesAndDialogs prompts;
    // A name without an extension; the save must add "tvd".
    prompts.dialogAnswers.push_back(Path(L"朝の作業"));
    Command(IDM_FILE_SAVEAS);
    ASSERT_EQ(prompts.dialogs.size(), 1u);
    EXPECT_EQ(prompts.dialogs[0].defaultExtension, L"tvd") << "the system's dialog adds it too";
    EXPECT_EQ(form->list.CurrentFileName, Path(L"朝の作業.tvd"));
    EXPECT_EQ(ReadBytes(Path(L"朝の作業.tvd")), Encoded({kEdited}));
    // Nothing is written under the bare name itself.
    EXPECT_EQ(ReadBytes(Path(L"朝の作業")), "-");
}

TEST_F(FileCommands, AWalkThatFailsIsReturnedAndTheSaveGoesOn) {
    // The walk throws, so finding the stored form of the chosen path fails.
    launchlist::SetStoredFormWalk([](const std::wstring&) -> std::wstring {
        throw platform::Failure(platform::kFileNotFound, L"refused listing");
    });
    // Puts the default walk back even when an assertion leaves the test early.
    struct WalkReset {
        ~WalkReset() { launchlist::SetStoredFormWalk(nullptr); }
    } reset;

    std::wstring name = L"C:\\start.tvd";
    platform::SetFileDialogAnswerer([&](const platform::FileDialogCall&) { return std::optional(Path(L"shared")); });
    // The last argument is the default extension; the call returns the walk's failure, but name is
    // still set.
    EXPECT_EQ(launchlist::ShowFileDialog(form->hwnd, name, 1, L"", L"", 0, L"tvd"), platform::kFileNotFound);
    platform::SetFileDialogAnswerer(nullptr);
    EXPECT_EQ(name, Path(L"shared.tvd")) << "the dialog's own name, with its extension";

    // Through Save As: no failure report, the program goes on and the list is saved.
    SetState({kEdited}, L"", true);
    BoxesAndDialogs prompts;
    prompts.dialogAnswers.push_back(Path(L"shared.tvd"));
    Command(IDM_FILE_SAVEAS);
    EXPECT_TRUE(prompts.boxes.empty());
    EXPECT_NE(form->hwnd, nullptr);
    EXPECT_EQ(form->list.CurrentFileName, Path(L"shared.tvd"));
    EXPECT_FALSE(form->list.ListChanged);
    EXPECT_EQ(ReadBytes(Path(L"shared.tvd")), Encoded({kEdited}));
}

namespace {

// What a later start of the editor hands over: the message it sends, taken as it comes.
void HandOver(HWND editor, const std::wstring& path) {
    // cbData counts the closing NUL; the const_cast is only for the struct's field type, since
    // WM_COPYDATA's receiver reads the data.
    COPYDATASTRUCT data{tolvane::startup::kHandOverTag, static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t)),
                        const_cast<wchar_t*>(path.c_str())};
    // A nonzero answer means the editor took the hand-over; it acts on the file later, from its
    // queue, hence PumpAll.
    ASSERT_TRUE(SendMessageW(editor, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)));
}

// Until the queue is empty: the editor has acted on every hand-over posted to it.
void PumpAll() {
    platform::PumpWaitingMessages();
}

}  // namespace

// A device, a root or a wildcard names no list: refused with its name before the changed list
// is asked about or touched.
TEST_F(FileCommands, AHandOverThatNamesNoDataFileLeavesTheList) {
    MakeFixtureFiles();
    // Device names, a file name that is a device name, roots, wildcards and a share's root; each
    // one is refused.
    const std::wstring handed[] = {L"\\\\.\\NUL", L"CON", Path(L"nul.tvd"), L"C:\\", L"C:", Path(L"*.tvd"),
                                   Path(L"l?st.tvd"), L"\\\\server\\share\\"};
    for (const std::wstring& path : handed) {
        SCOPED_TRACE(testing::PrintToString(path));
        SetState({kEdited}, Path(L"old.tvd"), true);
        testsupport::RecordedPrompts prompts;
        HandOver(form->hwnd, path);
        PumpAll();
        ASSERT_EQ(prompts.boxes.size(), 1u);
        // The message ends with the path exactly as it was handed over.
        EXPECT_EQ(prompts.boxes[0].text, L"ファイルを開けません。\n" + path);
        EXPECT_EQ(prompts.boxes[0].flags, static_cast<UINT>(MB_OK | MB_ICONERROR));
        // The changed list, its name and its flag are all untouched, and no save question was
        // asked.
        EXPECT_EQ(form->list.Entries(), std::vector<LaunchEntry>{kEdited});
        EXPECT_EQ(form->list.CurrentFileName, Path(L"old.tvd"));
        EXPECT_TRUE(form->list.ListChanged);
        EXPECT_EQ(ShownRows(), 1);
    }
}

// Twenty starts at once with a changed list: one question, whose Cancel stops all of them and
// whose No opens them in turn, the last one staying.
TEST_F(FileCommands, ABurstOfHandOversAsksOnce) {
    MakeFixtureFiles();
    std::vector<std::wstring> burst;
    for (int i = 0; i < 20; ++i) {
        burst.push_back(Path(L"burst" + std::to_wstring(i) + L".tvd"));
        // Each file holds one row of its own, so the list that is open at the end shows which file
        // was read last.
        WriteBytes(burst.back(), Encoded({{L"C:\\BURST" + std::to_wstring(i) + L".EXE", L"", L"", launchlist::kNormal, launchlist::kRun}}));
    }
    const struct {
        int answer;
        std::vector<LaunchEntry> rows;
        std::wstring caption;
    } answers[] = {
        {IDCANCEL, {kEdited}, L"*old.tvd - Tolvane"},
        {IDNO, {{L"C:\\BURST19.EXE", L"", L"", launchlist::kNormal, launchlist::kRun}}, L"burst19.tvd - Tolvane"},
    };
    for (const auto& a : answers) {
        SCOPED_TRACE(a.answer);
        SetState({kEdited}, Path(L"old.tvd"), true);
        std::vector<std::wstring> questions;
        // The first start's file comes alone; the others while the question is up.
        platform::SetMessageBoxAnswerer([&](const platform::MessageBoxCall& call) {
            questions.push_back(call.text);
            if (questions.size() == 1)
                for (size_t i = 1; i < burst.size(); ++i) HandOver(form->hwnd, burst[i]);
            return a.answer;
        });
        HandOver(form->hwnd, burst[0]);
        PumpAll();
        platform::SetMessageBoxAnswerer(nullptr);
        // One question for all twenty hand-overs.
        EXPECT_EQ(questions, std::vector<std::wstring>{kConfirmSave});
        EXPECT_EQ(form->list.Entries(), a.rows);
        EXPECT_EQ(Caption(), a.caption);
        // Both answers leave no hand-over waiting: Cancel drops them all, and No opens them all in
        // turn.
        EXPECT_TRUE(form->handedFiles.empty());
    }
}
