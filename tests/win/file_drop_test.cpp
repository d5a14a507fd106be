// Files dropped on the main window (a real HDROP in WM_DROPFILES) and pasted with Ctrl+V from
// the real clipboard, and the caption that follows the list's file and changed flag.
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/unique.h"
#include "tests/test_files.h"
#include "tests/win/support.h"
#include "tolvane/launchlist/data_file.h"
#include "tolvane/window/recent_files.h"
#include "tolvane/paths/path_fs.h"
#include "tolvane/resources/resource.h"
#include "tolvane/shell/shortcut.h"
#include "tolvane/window/frm_main.h"
#include "tolvane/window/list_view.h"

namespace tolvane::launchlist {
// Readable rows in failure messages.
static void PrintTo(const LaunchEntry& e, std::ostream* out) {
    *out << testing::PrintToString(e.PracPath) << " " << testing::PrintToString(e.WorkingFolder) << " "
         << testing::PrintToString(e.Argument) << " " << int{e.WindowState} << " " << int{e.PracState};
}
}  // namespace tolvane::launchlist

namespace launchlist = tolvane::launchlist;
namespace paths = tolvane::paths;
namespace shell = tolvane::shell;
namespace window = tolvane::window;
using launchlist::LaunchEntry;
using window::Control;

namespace {

// The exact save question the window asks before it replaces a changed list; the tests compare
// recorded prompts against it, and the caption test answers No only to this text.
const wchar_t kConfirmSave[] = L"リストの内容が変更されています。\n保存しますか？";

// A drop as the shell makes it: DROPFILES and a double-NUL-ended list of wide paths.
HGLOBAL MakeDrop(const std::vector<std::wstring>& files) {
    // Each path is followed by its own NUL and one more NUL ends the list, so {"a", "b"} becomes
    // "a\0b\0\0", five wide characters after the header.
    std::wstring list;
    for (const std::wstring& f : files) list += f + L'\0';
    list += L'\0';
    // GHND gives movable, zero-filled memory, so the drop point and fNC stay zero; the caller
    // hands the handle on to a message or the clipboard, and nothing here frees it.
    HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + list.size() * sizeof(wchar_t));
    auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
    // pFiles is the byte offset from the start of the block to the list, which is written right
    // after the header.
    drop->pFiles = sizeof(DROPFILES);
    drop->fWide = TRUE;
    std::memcpy(reinterpret_cast<BYTE*>(drop) + sizeof(DROPFILES), list.data(), list.size() * sizeof(wchar_t));
    GlobalUnlock(memory);
    return memory;
}

// A shortcut to no file: the computer's virtual folder.
bool MakeVirtualShortcut(const std::wstring& linkPath) {
    platform::ComObject<IShellLinkW> link;
    // On any failure the fixture leaves virtualShortcut_ false, and the computer.lnk item and its
    // row are left out of Items and ItemRows.
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.put())))
        return false;
    PIDLIST_ABSOLUTE computer = nullptr;
    // CSIDL_DRIVES names a shell folder with no file-system path, so the saved link has nothing on
    // disk to point at.
    if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &computer))) return false;
    const HRESULT set = link->SetIDList(computer);
    // The ID list is freed whether SetIDList succeeded or not, and only then is its result
    // checked.
    CoTaskMemFree(computer);
    platform::ComObject<IPersistFile> file;
    // The && chain stops at the first failure, so a link whose ID list was not set is never saved.
    return SUCCEEDED(set) && SUCCEEDED(link->QueryInterface(IID_IPersistFile, file.put())) &&
           SUCCEEDED(file->Save(linkPath.c_str(), TRUE));
}

// Each test gets a folder of its own in the temp directory, holding tool.exe, notes.txt and "sub
// folder", made before the form starts and removed after it closes.
class FileDrop : public testsupport::FormTest {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        // root_ ends in a backslash so names are appended directly, and the process id keeps runs
        // that happen at the same time in separate folders.
        root_ = paths::GetActualPathName(std::wstring(temp)) + L"TolvaneDrop" + std::to_wstring(GetCurrentProcessId()) + L"\\";
        // Clears anything an earlier run with the same id left behind before the folder is made
        // again.
        testfiles::RemoveTree(root_);
        CreateDirectoryW(root_.c_str(), nullptr);
        CreateDirectoryW((root_ + L"sub folder").c_str(), nullptr);
        // The files are only created and left empty; no test reads their content.
        for (const wchar_t* name : {L"tool.exe", L"notes.txt"}) platform::UniqueFile(CreateFileW((root_ + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        FormTest::SetUp();
    }
    void TearDown() override {
        // Nothing of a test stays on the clipboard: under qemu-user a 32-bit Wine program then
        // hangs in its start for as long as the server holds it.
        if (OpenClipboard(nullptr)) {
            EmptyClipboard();
            CloseClipboard();
        }
        // The form is torn down before the folder is removed.
        FormTest::TearDown();
        testfiles::RemoveTree(root_);
    }

    HWND List() { return form->Control(Control::lvwPracSoft); }

    // Only where a test reads them: the shell's link object is unreliable under qemu-user.
    void MakeShortcuts() {
        // COM is initialised only for this scope, which covers creating all three links.
        const platform::ComApartment apartment;
        // max.lnk points at tool.exe with an argument, a fixed working folder and a maximised
        // window, and becomes the third of ItemRows.
        ASSERT_EQ(shell::CreateShortcut(root_ + L"max.lnk", {root_ + L"tool.exe", L"-x \"a b\"", L"C:\\W", SW_SHOWMAXIMIZED}), S_OK);
        // The upper-case extension and minimised window state are what set min.LNK apart from the
        // plain notes.txt row.
        ASSERT_EQ(shell::CreateShortcut(root_ + L"min.LNK", {root_ + L"notes.txt", L"", root_, SW_SHOWMINNOACTIVE}), S_OK);
        virtualShortcut_ = MakeVirtualShortcut(root_ + L"computer.lnk");
    }

    void Pump() { testsupport::PumpAsTheProgram(*form); }

    void Drop(const std::vector<std::wstring>& files) {
        // Posted rather than sent, so the drop goes through the program's own message loop in
        // Pump, just as a shell drop would.
        PostMessageW(form->hwnd, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(files)), 0);
        Pump();
    }

    // Ctrl+V on the window with the focus, through the accelerator table.
    void CtrlV(HWND target) {
        SetFocus(target);
        BYTE state[256];
        // The real key state is kept so it can be put back once the keystroke is done.
        GetKeyboardState(state);
        BYTE held[256];
        std::copy(std::begin(state), std::end(state), held);
        // The high bit marks a key as down, so the accelerator's Ctrl check sees Ctrl held while V
        // arrives.
        held[VK_CONTROL] = held[VK_LCONTROL] = 0x80;
        SetKeyboardState(held);
        PostMessageW(target, WM_KEYDOWN, 'V', 1);
        Pump();
        // In this lParam, bit 30 says the key was down and bit 31 says it is being released, with
        // a repeat count of 1.
        PostMessageW(target, WM_KEYUP, 'V', 0xC0000001);
        Pump();
        // Restored so that later keystrokes in this or other tests do not see Ctrl held.
        SetKeyboardState(state);
    }

    static void PutOnClipboard(HWND owner, UINT format, HGLOBAL data) {
        ASSERT_TRUE(OpenClipboard(owner));
        EmptyClipboard();
        // Once placed, the clipboard owns the handle, so the caller never frees it.
        SetClipboardData(format, data);
        CloseClipboard();
    }

    static HGLOBAL Text(const std::wstring& text) {
        // The size counts the terminating NUL, which CF_UNICODETEXT text must end with.
        HGLOBAL memory = GlobalAlloc(GHND, (text.size() + 1) * sizeof(wchar_t));
        std::memcpy(GlobalLock(memory), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
        GlobalUnlock(memory);
        return memory;
    }

    void Load(std::vector<LaunchEntry> rows) {
        form->list.AddRead(std::move(rows));
        // The view is rebuilt after the rows are added so it shows them and selection can be set
        // by row.
        window::RefreshListView(*form);
    }

    std::vector<size_t> SelectedRows() {
        std::vector<size_t> rows;
        // Steps from -1 through each selected item until -1 comes back, so rows come out in
        // ascending view order.
        for (int i = ListView_GetNextItem(List(), -1, LVNI_SELECTED); i >= 0; i = ListView_GetNextItem(List(), i, LVNI_SELECTED))
            rows.push_back(static_cast<size_t>(i));
        return rows;
    }

    std::vector<LaunchEntry> SelectedEntries() {
        std::vector<LaunchEntry> entries;
        // Reads entries by view row index, so it relies on view rows and list positions matching.
        for (size_t row : SelectedRows()) entries.push_back(form->list.At(row));
        return entries;
    }

    std::wstring Caption() {
        wchar_t caption[256] = L"";
        GetWindowTextW(form->hwnd, caption, 256);
        return caption;
    }

    std::wstring FieldText(Control c) {
        wchar_t text[256] = L"";
        GetWindowTextW(form->Control(c), text, 256);
        return text;
    }

    std::wstring WriteList(const std::wstring& name, const std::vector<LaunchEntry>& rows) {
        launchlist::LaunchList list;
        list.AddRead(rows);
        const std::wstring path = root_ + name;
        // EXPECT rather than ASSERT, so a failed write is reported but the path is still returned.
        EXPECT_TRUE(launchlist::WriteDataFile(path, list, false, nullptr));
        return path;
    }

    // The dropped items in dropped order, and the rows they must become.
    std::vector<std::wstring> Items() {
        std::vector<std::wstring> items{root_ + L"tool.exe", root_ + L"sub folder", root_ + L"max.lnk",
                                        root_ + L"min.LNK", root_ + L"notes.txt"};
        if (virtualShortcut_) items.push_back(root_ + L"computer.lnk");
        return items;
    }
    std::vector<LaunchEntry> ItemRows() {
        // Paired index by index with Items: tool.exe and the folder take root_ as working folder;
        // max.lnk resolves to tool.exe with its folder, argument and maximised state; min.LNK
        // resolves to notes.txt minimised; plain notes.txt stays normal.
        std::vector<LaunchEntry> rows{
            {root_ + L"tool.exe", root_, L"", launchlist::kNormal, launchlist::kRun},
            {root_ + L"sub folder", root_, L"", launchlist::kNormal, launchlist::kRun},
            {root_ + L"tool.exe", L"C:\\W", L"-x \"a b\"", launchlist::kMaximised, launchlist::kRun},
            {root_ + L"notes.txt", root_, L"", launchlist::kMinimised, launchlist::kRun},
            {root_ + L"notes.txt", root_, L"", launchlist::kNormal, launchlist::kRun},
        };
        // The virtual shortcut has no file to resolve to, so its row keeps the .lnk path itself.
        if (virtualShortcut_) rows.push_back({root_ + L"computer.lnk", root_, L"", launchlist::kNormal, launchlist::kRun});
        return rows;
    }

    std::wstring root_;
    // Set only by MakeShortcuts; tests that skip it drop no virtual shortcut.
    bool virtualShortcut_ = false;
};

}  // namespace

TEST_F(FileDrop, DroppedItemsBecomeSelectedRowsInTheirOrder) {
    // The kStop state sets the old rows apart from the dropped ones, which all come out kRun.
    const LaunchEntry old{L"C:\\OLD.EXE", L"", L"", launchlist::kNormal, launchlist::kStop};
    MakeShortcuts();
    // A failure here is reported, but the test goes on with the items that could be made.
    EXPECT_TRUE(virtualShortcut_) << "the virtual folder's shortcut is tested too where it can be made";
    // In the file's order: the items after the chosen row in dropped order, the last old row
    // after them.
    form->list.SetOrdering({});
    Load({old, old});
    // The first of two old rows is selected and focused, so the drop lands after it and before the
    // second.
    ListView_SetItemState(List(), 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // Typed text that the drop must leave alone.
    SetWindowTextW(form->Control(Control::txtPracPath), L"typed");
    Drop(Items());
    std::vector<LaunchEntry> expected = ItemRows();
    expected.insert(expected.begin(), old);
    // With six items this gives eight rows: old, the six dropped rows, old.
    expected.push_back(old);
    EXPECT_EQ(form->list.Entries(), expected);
    EXPECT_EQ(ListView_GetItemCount(List()), static_cast<int>(expected.size())) << "the view shows them";
    std::vector<size_t> dropped;
    // Selects indices 1 to size-2, every row but the two old ones at either end.
    for (size_t i = 1; i + 1 < expected.size(); ++i) dropped.push_back(i);
    EXPECT_EQ(SelectedRows(), dropped);
    EXPECT_EQ(ListView_GetNextItem(List(), -1, LVNI_FOCUSED), 1);
    EXPECT_TRUE(form->list.ListChanged);
    EXPECT_EQ(FieldText(Control::txtPracPath), L"typed") << "the fields keep what they held";

    // Ordered (as the window keeps it): each at its place, exactly the new rows selected, the
    // first dropped focused.
    form->list.Clear();
    form->list.ListChanged = false;
    form->sort.shown = true;
    // The list is emptied and marked unchanged first, so the sorted part starts from a clean
    // state.
    window::ApplySortOrder(*form);
    Load({old, {root_ + L"zzz.exe", L"", L"", launchlist::kNormal, launchlist::kRun}});
    // The old selection on row 1 must be gone after the drop, since only the new rows may be
    // selected.
    ListView_SetItemState(List(), 1, LVIS_SELECTED, LVIS_SELECTED);
    Drop(Items());
    EXPECT_EQ(form->list.Count(), ItemRows().size() + 2);
    std::vector<LaunchEntry> selected = SelectedEntries();
    std::vector<LaunchEntry> rows = ItemRows();
    // Compares every field but PracState, so both sides can be sorted alike and matched as sets
    // wherever the ordering put each row.
    const auto order = [](const LaunchEntry& a, const LaunchEntry& b) {
        return std::tie(a.PracPath, a.WorkingFolder, a.Argument, a.WindowState) <
               std::tie(b.PracPath, b.WorkingFolder, b.Argument, b.WindowState);
    };
    std::sort(selected.begin(), selected.end(), order);
    std::sort(rows.begin(), rows.end(), order);
    EXPECT_EQ(selected, rows);
    const int focused = ListView_GetNextItem(List(), -1, LVNI_FOCUSED);
    ASSERT_GE(focused, 0);
    // The first dropped item, tool.exe, holds the focus wherever the ordering placed it.
    EXPECT_EQ(form->list.At(static_cast<size_t>(focused)), ItemRows().front());
    EXPECT_TRUE(form->list.ListChanged);
    // The list has no file name and is changed, so the caption shows the star and the untitled
    // name.
    EXPECT_EQ(Caption(), L"*無題 - Tolvane");
}

TEST_F(FileDrop, ADroppedDataFileOpensAfterTheQuestionAndNothingElseIsAdded) {
    const std::vector<LaunchEntry> first{{L"C:\\FIRST.EXE", L"", L"", launchlist::kNormal, launchlist::kRun}};
    // The upper-case extension is kept in the caption when the file opens.
    const std::wstring list = WriteList(L"first.TVD", first);
    const std::wstring other = WriteList(L"other.tvd", {{L"C:\\OTHER.EXE", L"", L"", launchlist::kNormal, launchlist::kRun}});
    const std::vector<LaunchEntry> edited{{L"C:\\EDITED.EXE", L"", L"", launchlist::kNormal, launchlist::kRun}};
    struct Case {
        const char* what;
        bool changed;
        int answer;  // to the save question
        bool opens;
    };
    // The unchanged case asks nothing, so its IDOK answer is never used.
    const Case cases[] = {
        {"unchanged: no question", false, IDOK, true},
        {"changed, No: opens", true, IDNO, true},
        {"changed, Cancel: the list stays", true, IDCANCEL, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        form->list.Clear();
        Load(edited);
        // No file name, so the caption shows the untitled name when the list is not opened.
        form->list.CurrentFileName.clear();
        form->list.ListChanged = c.changed;
        // Every message box shown while this object lives is recorded and answered with c.answer.
        testsupport::RecordedPrompts prompts(c.answer);
        // Only list, the first data file in the drop, may open; other.tvd and the plain items
        // after it add nothing.
        Drop({root_ + L"tool.exe", list, other, root_ + L"max.lnk"});
        ASSERT_EQ(prompts.boxes.size(), c.changed ? 1u : 0u);
        if (c.changed) {
            EXPECT_EQ(prompts.boxes[0].text, kConfirmSave);
        }
        // An opened list holds exactly the file's rows, with no row from tool.exe or max.lnk;
        // after Cancel the edited row is all there is.
        EXPECT_EQ(form->list.Entries(), c.opens ? first : edited);
        EXPECT_EQ(form->list.CurrentFileName, c.opens ? list : L"");
        EXPECT_EQ(form->list.ListChanged, !c.opens);
        EXPECT_EQ(Caption(), c.opens ? L"first.TVD - Tolvane" : L"*無題 - Tolvane");
    }
    // The file opened in two cases shows up once, and other.tvd never appears.
    EXPECT_EQ(window::ReadRecentFiles(), std::vector<std::wstring>{list});
}

TEST_F(FileDrop, CtrlVAddsCopiedFilesAndPastesTextIntoAField) {
    MakeShortcuts();
    form->list.SetOrdering({});
    // Files copied in a folder window, the focus on the list: rows, as a drop makes them.
    PutOnClipboard(form->hwnd, CF_HDROP, MakeDrop({root_ + L"tool.exe", root_ + L"max.lnk"}));
    CtrlV(List());
    // The pasted rows are the same rows a drop of tool.exe and max.lnk gives.
    const std::vector<LaunchEntry> pasted{ItemRows()[0], ItemRows()[2]};
    EXPECT_EQ(form->list.Entries(), pasted);
    EXPECT_EQ(SelectedRows(), (std::vector<size_t>{0, 1}));
    EXPECT_TRUE(form->list.ListChanged);
    // The clipboard keeps its files: a second paste adds them again.
    CtrlV(form->Control(Control::cmdAddition));
    EXPECT_EQ(form->list.Count(), 4u);

    // In a field, Ctrl+V pastes text there and adds nothing; with files on the clipboard the
    // field takes nothing either.
    PutOnClipboard(form->hwnd, CF_UNICODETEXT, Text(L"C:\\貼り付け.exe"));
    // Text on the clipboard goes into whichever field has the focus, here and in the next field
    // too.
    CtrlV(form->Control(Control::txtPracPath));
    EXPECT_EQ(FieldText(Control::txtPracPath), L"C:\\貼り付け.exe");
    CtrlV(form->Control(Control::txtArgument));
    EXPECT_EQ(FieldText(Control::txtArgument), L"C:\\貼り付け.exe");
    EXPECT_EQ(form->list.Count(), 4u);
    // Text on the clipboard and the focus on the list: nothing happens.
    form->list.ListChanged = false;
    // Text on the clipboard with the focus on the list adds nothing and leaves the changed flag
    // false.
    CtrlV(List());
    EXPECT_EQ(form->list.Count(), 4u);
    EXPECT_FALSE(form->list.ListChanged);
    PutOnClipboard(form->hwnd, CF_HDROP, MakeDrop({root_ + L"notes.txt"}));
    // Files on the clipboard with the focus in a field leave that field empty and the list at four
    // rows.
    CtrlV(form->Control(Control::txtWorkingFolder));
    EXPECT_EQ(FieldText(Control::txtWorkingFolder), L"");
    EXPECT_EQ(form->list.Count(), 4u);
}

// A drop that another program made may lie about its list: its bytes are read within its size,
// and a lying one is refused with a word, whether pasted or dropped; the list stays as it was.
TEST_F(FileDrop, ADropThatLiesAboutItsListIsRefusedAndTheListKept) {
    const std::wstring name = root_ + L"tool.exe";
    struct Case {
        const char* what;
        DWORD offset;
        bool terminated;  // the list ends in its empty name within the block
    };
    const Case cases[] = {
        {"an offset far past the block", 0x7FFFFFF0, true},
        {"an offset into the header", 4, true},
        {"a list that never ends", sizeof(DROPFILES), false},
    };
    const std::wstring damaged =
        L"貼り付けまたはドロップされたファイルの一覧が壊れているため、追加できませんでした。リストは変更されていません。";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Exactly as large as what is written, so that nothing after it ends the list by chance.
        const auto make = [&] {
            // A terminated list is the name and two NULs; an unterminated one is the bare name
            // with no NUL at all.
            const std::wstring list = c.terminated ? name + L'\0' + L'\0' : name;
            const size_t size = sizeof(DROPFILES) + list.size() * sizeof(wchar_t);
            // GMEM_MOVEABLE without zero-filling, and a size of exactly header plus list, so no
            // stray zero bytes follow the name.
            HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
            auto* bytes = static_cast<BYTE*>(GlobalLock(memory));
            DROPFILES header{};
            header.pFiles = c.offset;
            header.fWide = TRUE;
            std::memcpy(bytes, &header, sizeof header);
            std::memcpy(bytes + sizeof header, list.data(), list.size() * sizeof(wchar_t));
            GlobalUnlock(memory);
            return memory;
        };
        // Rows as they stand before this case; the first case begins with an empty list.
        const std::vector<LaunchEntry> before = form->list.Entries();
        testsupport::RecordedPrompts prompts;
        // One damaged block is pasted and a fresh one is dropped, since the clipboard keeps the
        // first.
        PutOnClipboard(form->hwnd, CF_HDROP, make());
        CtrlV(List());
        PostMessageW(form->hwnd, WM_DROPFILES, reinterpret_cast<WPARAM>(make()), 0);
        Pump();
        // One refusal box each for the paste and the drop.
        ASSERT_EQ(prompts.boxes.size(), 2u);
        for (const platform::MessageBoxCall& box : prompts.boxes) EXPECT_EQ(box.text, damaged);
        EXPECT_EQ(form->list.Entries(), before);
        EXPECT_FALSE(form->list.ListChanged);
    }
}

TEST_F(FileDrop, CaptionFollowsEditSaveNewAndOpen) {
    // The non-ASCII name and the ampersand must appear in the caption just as written.
    const std::wstring saved = root_ + L"保存 & list.tvd";
    // Both Save As and Open get this same path, so the list that opens is the one just saved.
    platform::SetFileDialogAnswerer([&](const platform::FileDialogCall&) -> std::optional<std::wstring> { return saved; });
    // Yes to deleting, No to saving before New.
    platform::SetMessageBoxAnswerer(
        [](const platform::MessageBoxCall& call) { return call.text == kConfirmSave ? IDNO : IDYES; });
    // Sent, so each menu command is handled before the step's caption is read; the high word 0
    // marks it as a menu command.
    const auto command = [&](WORD id) { SendMessageW(form->hwnd, WM_COMMAND, MAKEWPARAM(id, 0), 0); };
    struct Step {
        const char* what;
        std::function<void()> act;
        std::wstring caption;
    };
    const Step steps[] = {
        {"start", [] {}, L"Tolvane"},
        {"add", [&] {
             SetWindowTextW(form->Control(Control::txtPracPath), L"C:\\added.exe");
             // Clicking the add button adds the path just typed, which makes an unsaved, changed
             // list.
             SendMessageW(form->Control(Control::cmdAddition), BM_CLICK, 0, 0);
         }, L"*無題 - Tolvane"},
        {"save as", [&] { command(IDM_FILE_SAVEAS); }, L"保存 & list.tvd - Tolvane"},
        {"drop a file", [&] { Drop({root_ + L"tool.exe"}); }, L"*保存 & list.tvd - Tolvane"},
        {"save", [&] { command(IDM_FILE_SAVE); }, L"保存 & list.tvd - Tolvane"},
        {"new", [&] { command(IDM_FILE_NEW); }, L"Tolvane"},
        {"open", [&] { command(IDM_FILE_OPEN); }, L"保存 & list.tvd - Tolvane"},
        {"delete", [&] {
             ListView_SetItemState(List(), 0, LVIS_SELECTED, LVIS_SELECTED);
             // Sent straight to the list, so the selected first row is deleted with no accelerator
             // in between.
             SendMessageW(List(), WM_KEYDOWN, VK_DELETE, 1);
         }, L"*保存 & list.tvd - Tolvane"},
        {"new, not saved", [&] { command(IDM_FILE_NEW); }, L"Tolvane"},
    };
    // Steps share one form: save writes two rows (the added path and the dropped tool.exe), open
    // reads them back, delete changes them, and the final New drops them after No.
    for (const Step& step : steps) {
        step.act();
        Pump();
        EXPECT_EQ(Caption(), step.caption) << step.what;
    }
    // No to the save question still lets New go ahead, leaving the list empty.
    EXPECT_EQ(form->list.Count(), 0u);
    // The answerers are reset so later tests get the default dialog and message box behaviour.
    platform::SetFileDialogAnswerer(nullptr);
    platform::SetMessageBoxAnswerer(nullptr);
}
