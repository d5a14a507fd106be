#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>
#include <tlhelp32.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/message_loop.h"
#include "platform/text.h"
#include "platform/unique.h"
#include "tests/win/support.h"
#include "tolvane/resources/resource.h"
#include "tolvane/startup/program.h"
#include "tolvane/window/frm_main.h"
#include "tolvane/window/main_window.h"
#include "tolvane/window/list_icons.h"
#include "tolvane/window/list_view.h"

namespace launchlist = tolvane::launchlist;
namespace window = tolvane::window;
using launchlist::LaunchEntry;
using window::ListIcons;

namespace {

LaunchEntry Entry(const std::wstring& path, const std::wstring& folder = L"") {
    return LaunchEntry{path, folder, L"", launchlist::kNormal, launchlist::kRun};
}

std::wstring TempFolder() {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    return temp;
}

// The threads of this process.
int ThreadCount() {
    const platform::UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    int count = 0;
    for (BOOL more = Thread32First(snapshot.get(), &entry); more; more = Thread32Next(snapshot.get(), &entry))
        if (entry.th32OwnerProcessID == GetCurrentProcessId()) ++count;
    return count;
}

void Pump() {
    platform::PumpWaitingMessages();
}

// Pumps messages until the condition holds, at most ten seconds.
bool PumpUntil(const std::function<bool()>& done) {
    const ULONGLONG end = GetTickCount64() + 10000;
    while (!done()) {
        if (GetTickCount64() > end) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        Pump();
    }
    return true;
}

class ListIconsTest : public testsupport::FormTest {
protected:
    void Show(std::vector<LaunchEntry> rows, const std::wstring& listFile = L"") {
        form->list.CurrentFileName = listFile;
        form->list.AddRead(std::move(rows));
        window::RefreshListView(*form);
    }
    // Rows are sorted as they go in: found by their path.
    int RowOf(const std::wstring& path) {
        for (size_t i = 0; i < form->list.Count(); ++i)
            if (form->list.At(i).PracPath == path) return static_cast<int>(i);
        ADD_FAILURE() << "no row for the path";
        return -1;
    }
    // The image the view is given for the row, asked as the view asks.
    int Image(int row) {
        LVITEMW item{};
        item.mask = LVIF_IMAGE;
        item.iItem = row;
        item.iImage = -100;
        ListView_GetItem(List(), &item);
        return item.iImage;
    }
    // The custom-draw answer for the row and the text colour it sets.
    std::pair<LRESULT, COLORREF> Drawn(int row) {
        NMLVCUSTOMDRAW draw{};
        draw.nmcd.hdr = {List(), static_cast<UINT_PTR>(GetDlgCtrlID(List())), static_cast<UINT>(NM_CUSTOMDRAW)};
        draw.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
        draw.nmcd.dwItemSpec = static_cast<DWORD_PTR>(row);
        draw.clrText = RGB(1, 2, 3);
        const LRESULT result = SendMessageW(form->hwnd, WM_NOTIFY, draw.nmcd.hdr.idFrom, reinterpret_cast<LPARAM>(&draw));
        return {result, draw.clrText};
    }
    bool Grey(int row) {
        const auto [result, colour] = Drawn(row);
        return result == CDRF_NEWFONT && colour == GetSysColor(COLOR_GRAYTEXT);
    }
    // The tip the list view would show for the row ("sentinel" when the program leaves it).
    std::wstring Tip(int row) {
        wchar_t text[1024] = L"sentinel";
        NMLVGETINFOTIPW tip{};
        tip.hdr = {List(), static_cast<UINT_PTR>(GetDlgCtrlID(List())), static_cast<UINT>(LVN_GETINFOTIPW)};
        tip.pszText = text;
        tip.cchTextMax = 1024;
        tip.iItem = row;
        SendMessageW(form->hwnd, WM_NOTIFY, tip.hdr.idFrom, reinterpret_cast<LPARAM>(&tip));
        return text;
    }
    bool Loaded(int row) { return Image(row) != ListIcons::kNeutralImage; }
    // The form comes back to the front, as the system tells it. (Activating a window of its
    // own costs two seconds under Wine, which waits on the display.)
    void Reactivate() {
        SendMessageW(form->hwnd, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
        SendMessageW(form->hwnd, WM_ACTIVATE, MAKEWPARAM(WA_CLICKACTIVE, 0), 0);
    }
};

}  // namespace

TEST_F(ListIconsTest, ExistingFilesAndFoldersShowTheShellsIcons) {
    wchar_t windows[MAX_PATH], system[MAX_PATH];
    GetWindowsDirectoryW(windows, MAX_PATH);
    GetSystemDirectoryW(system, MAX_PATH);
    const std::wstring notepad = std::wstring(windows) + L"\\notepad.exe";
    // The search path looks in the system folder before the Windows folder.
    const std::wstring systemNotepad = std::wstring(system) + L"\\notepad.exe";
    Show({Entry(notepad, windows), Entry(windows), Entry(L"%windir%\\notepad.exe"), Entry(systemNotepad),
          Entry(L"notepad.exe")},
         TempFolder() + L"list.tvd");
    const int rows[] = {RowOf(notepad), RowOf(windows), RowOf(L"%windir%\\notepad.exe"), RowOf(systemNotepad),
                        RowOf(L"notepad.exe")};
    for (int row : rows) {
        SCOPED_TRACE(row);
        ASSERT_TRUE(PumpUntil([&] { return Loaded(row); }));
        EXPECT_NE(Image(row), ListIcons::kWarningImage);
        EXPECT_EQ(Drawn(row).first, CDRF_DODEFAULT);
        EXPECT_EQ(Tip(row), L"sentinel");
    }
    // One file by two names shares one image, a bare name takes the one the search finds, and
    // the folder has its own.
    EXPECT_EQ(Image(rows[2]), Image(rows[0]));
    EXPECT_EQ(Image(rows[4]), Image(rows[3]));
    EXPECT_NE(Image(rows[1]), Image(rows[0]));
}

TEST_F(ListIconsTest, MissingEntriesAreGreyWithAWarningAndATip) {
    wchar_t windows[MAX_PATH];
    GetWindowsDirectoryW(windows, MAX_PATH);
    const std::wstring notepad = std::wstring(windows) + L"\\notepad.exe";
    const std::wstring list = TempFolder() + L"tolvane-icons\\";
    const std::wstring fileMissing = platform::LoadText(IDS_FILE_MISSING);
    const std::wstring folderMissing = platform::LoadText(IDS_FOLDER_MISSING);
    struct Case {
        std::wstring path, folder, tip;
    };
    const Case cases[] = {
        {L"C:\\tolvane-nosuch\\app.exe", L"", fileMissing + L"\nC:\\tolvane-nosuch\\app.exe"},
        {L"sub\\nosuch.exe", L"", fileMissing + L"\n" + list + L"sub\\nosuch.exe"},  // from the list's folder
        {L"tolvane-nosuch.exe", L"", platform::LoadText(IDS_NOT_ON_SEARCH_PATH) + L"\ntolvane-nosuch.exe"},
        {notepad, L"C:\\tolvane-nosuch-folder", folderMissing + L"\nC:\\tolvane-nosuch-folder"},
        {L"C:\\tolvane-nosuch\\b.exe", L"work",
         fileMissing + L"\nC:\\tolvane-nosuch\\b.exe\n" + folderMissing + L"\n" + list + L"work"},
    };
    std::vector<LaunchEntry> rows;
    for (const Case& c : cases) rows.push_back(Entry(c.path, c.folder));
    Show(rows, list + L"list.tvd");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.path));
        const int row = RowOf(c.path);
        ASSERT_TRUE(PumpUntil([&] { return Image(row) == ListIcons::kWarningImage; }));
        // The file's and the folder's answers come one at a time (the newest question first):
        // the first missing one greys the row, and the tip is whole once both are in.
        PumpUntil([&] { return Tip(row) == c.tip; });
        EXPECT_TRUE(Grey(row));
        EXPECT_EQ(Tip(row), c.tip);
    }
}

TEST_F(ListIconsTest, ActivationFindsFilesThatCameOrWent) {
    const std::wstring path = TempFolder() + L"tolvane-icons-activation.exe";
    DeleteFileW(path.c_str());
    Show({Entry(path)});
    ASSERT_TRUE(PumpUntil([&] { return Image(0) == ListIcons::kWarningImage; }));
    ASSERT_TRUE(Grey(0));

    platform::UniqueFile made(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
    ASSERT_TRUE(made);
    made.reset();
    Pump();
    EXPECT_TRUE(Grey(0)) << "nothing is asked again before the window is activated";
    Reactivate();
    EXPECT_TRUE(Grey(0)) << "the row keeps what it shows until the answer";
    ASSERT_TRUE(PumpUntil([&] { return !Grey(0); }));
    EXPECT_NE(Image(0), ListIcons::kWarningImage);
    EXPECT_EQ(Tip(0), L"sentinel");

    ASSERT_TRUE(DeleteFileW(path.c_str()));
    Reactivate();
    ASSERT_TRUE(PumpUntil([&] { return Grey(0); }));
    EXPECT_EQ(Image(0), ListIcons::kWarningImage);
}

// A batch run's window is never shown: it loads no icon and starts no thread.
TEST(ListIconsHidden, AHiddenWindowLoadsNothing) {
    testsupport::ClearSettings();
    const int threads = ThreadCount();
    tolvane::startup::RecordProgramStart();
    std::unique_ptr<window::FrmMain> form = window::LoadMainWindow();
    form->list.AddRead({Entry(L"C:\\windows\\notepad.exe")});
    window::RefreshListView(*form);
    Pump();
    const HIMAGELIST images = ListView_GetImageList(form->Control(window::Control::lvwPracSoft), LVSIL_SMALL);
    ASSERT_NE(images, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(images), 0);
    EXPECT_EQ(ThreadCount(), threads);
    form.reset();
    testsupport::ClearSettings();
}

// The window goes while lookups wait: the thread ends with it.
TEST(ListIconsEnd, TheThreadEndsWithTheWindow) {
    testsupport::ClearSettings();
    const int threads = ThreadCount();
    std::unique_ptr<window::FrmMain> form = testsupport::OpenMainWindow();
    std::vector<LaunchEntry> rows;
    for (int i = 0; i < 200; ++i) rows.push_back(Entry(L"C:\\tolvane-nosuch\\" + std::to_wstring(i) + L".exe"));
    form->list.AddRead(std::move(rows));
    window::RefreshListView(*form);
    UpdateWindow(form->hwnd);
    UpdateWindow(form->Control(window::Control::lvwPracSoft));
    EXPECT_GT(ThreadCount(), threads);
    form.reset();
    EXPECT_EQ(ThreadCount(), threads);
    testsupport::ClearSettings();
}
