// The File menu's recent data files: recorded by every way a file is opened or saved, kept in
// the settings store across starts, shown when the menu opens and opened from there.
#include <windows.h>
#include <shlobj.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/test_files.h"
#include "platform/message_loop.h"
#include "tests/win/support.h"
#include "tolvane/launchlist/data_file.h"
#include "tolvane/window/editor_start.h"
#include "tolvane/window/file_commands.h"
#include "tolvane/window/recent_files.h"
#include "tolvane/paths/path_fs.h"
#include "tolvane/resources/resource.h"
#include "tolvane/startup/command_line.h"
#include "tolvane/startup/hand_over_rules.h"
#include "tolvane/startup/program.h"
#include "tolvane/window/frm_main.h"
#include "tolvane/window/main_window.h"

namespace launchlist = tolvane::launchlist;
namespace paths = tolvane::paths;
namespace startup = tolvane::startup;
namespace window = tolvane::window;
using launchlist::LaunchEntry;
using Files = std::vector<std::wstring>;

namespace {

const wchar_t kConfirmSave[] = L"リストの内容が変更されています。\n保存しますか？";
const wchar_t kCannotOpen[] = L"ファイルを開けません。";

// One item of a menu as the user sees it: its id and text ("-" a separator).
struct Item {
    UINT id;
    std::wstring text;
    bool operator==(const Item&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Item& item) {
    return out << item.id << " " << testing::PrintToString(item.text);
}

class RecentFiles : public testsupport::FormTest {
protected:
    void SetUp() override {
        // Short enough that the menu shows these paths whole.
        root_ = L"C:\\TvRecent" + std::to_wstring(GetCurrentProcessId()) + L"\\";
        testfiles::RemoveTree(root_);
        CreateDirectoryW(root_.c_str(), nullptr);
        FormTest::SetUp();
    }
    void TearDown() override {
        platform::SetFileDialogAnswerer(nullptr);
        FormTest::TearDown();
        testfiles::RemoveTree(root_);
    }

    void Pump() {
        platform::PumpWaitingMessages();
    }

    // A data file whose one row names the file, so the list shows which file was opened.
    std::wstring DataFile(const std::wstring& name) {
        launchlist::LaunchList list;
        list.AddRead({Row(name)});
        const std::wstring path = root_ + name;
        EXPECT_TRUE(launchlist::WriteDataFile(path, list, false, nullptr));
        return path;
    }
    static LaunchEntry Row(const std::wstring& name) {
        return {L"C:\\" + name + L".exe", L"", L"", launchlist::kNormal, launchlist::kRun};
    }

    void Command(UINT id) {
        SendMessageW(form->hwnd, WM_COMMAND, MAKEWPARAM(id, 0), 0);
        Pump();
    }

    HMENU FileMenu() { return GetSubMenu(GetMenu(form->hwnd), 0); }

    // The File menu as it opens.
    std::vector<Item> OpenFileMenu() {
        HMENU menu = FileMenu();
        SendMessageW(form->hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
        std::vector<Item> items;
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            wchar_t text[512] = L"";
            MENUITEMINFOW info{};
            info.cbSize = sizeof info;
            info.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STRING;
            info.dwTypeData = text;
            info.cch = 512;
            GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
            items.push_back({info.wID, (info.fType & MFT_SEPARATOR) ? L"-" : text});
        }
        return items;
    }

    // The recent group of the menu: its items between the separator above it and Exit's.
    std::vector<std::wstring> ShownRecent() {
        std::vector<std::wstring> shown;
        for (const Item& item : OpenFileMenu())
            if (item.id >= IDM_FILE_RECENT_1 && item.id <= IDM_FILE_RECENT_4) shown.push_back(item.text);
        return shown;
    }

    static std::wstring Stored(int n) {
        return testsupport::StoredValue(L"Recent", L"File" + std::to_wstring(n)).value_or(L"(none)");
    }

    std::wstring Caption() {
        wchar_t caption[256] = L"";
        GetWindowTextW(form->hwnd, caption, 256);
        return caption;
    }

    std::wstring root_;
};

}  // namespace

TEST_F(RecentFiles, EveryWayOfOpeningOrSavingPutsTheFileFirst) {
    std::wstring chosen;
    platform::SetFileDialogAnswerer([&](const platform::FileDialogCall&) -> std::optional<std::wstring> { return chosen; });
    // Only the save offered before New asks: Yes.
    testsupport::RecordedPrompts prompts(IDYES);
    struct Way {
        const char* what;
        std::wstring name;
        std::function<void(const std::wstring&)> open;
        bool changed;  // the list is changed after it
    };
    const Way ways[] = {
        {"Open", L"opened.tvd", [&](const std::wstring& f) { chosen = f; Command(IDM_FILE_OPEN); }, false},
        {"a drop", L"dropped.tvd", [&](const std::wstring& f) {
             std::wstring list = f + L'\0' + L'\0';
             HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + list.size() * sizeof(wchar_t));
             auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
             drop->pFiles = sizeof(DROPFILES);
             drop->fWide = TRUE;
             std::memcpy(drop + 1, list.data(), list.size() * sizeof(wchar_t));
             GlobalUnlock(memory);
             PostMessageW(form->hwnd, WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
             Pump();
         }, false},
        {"a later start's hand-over", L"handed.tvd", [&](const std::wstring& f) {
             COPYDATASTRUCT data{startup::kHandOverTag, static_cast<DWORD>((f.size() + 1) * sizeof(wchar_t)),
                                 const_cast<wchar_t*>(f.c_str())};
             SendMessageW(form->hwnd, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
             Pump();
         }, false},
        {"Save As", L"saved as.tvd", [&](const std::wstring& f) {
             DeleteFileW(f.c_str());
             chosen = f;
             Command(IDM_FILE_SAVEAS);
         }, false},
        {"the save offered before New", L"offered.tvd", [&](const std::wstring& f) {
             DeleteFileW(f.c_str());
             chosen = f;
             form->list.ListChanged = true;
             Command(IDM_FILE_NEW);
         }, false},
    };
    Files expected;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        const std::wstring file = DataFile(way.name);
        way.open(file);
        expected.insert(expected.begin(), file);
        if (expected.size() > 4) expected.pop_back();
        EXPECT_EQ(window::ReadRecentFiles(), expected);
    }
    EXPECT_EQ(Caption(), L"Tolvane") << "New after the offered save";
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text, kConfirmSave);
    prompts.boxes.clear();

    // Save of a titled list: its file comes first again.
    chosen.clear();
    window::OpenListFile(*form, root_ + L"handed.tvd");
    form->list.ListChanged = true;
    Command(IDM_FILE_SAVE);
    EXPECT_EQ(window::ReadRecentFiles().front(), root_ + L"handed.tvd");
    EXPECT_TRUE(prompts.boxes.empty());

    // The command line at start-up, as Main does it: the caption names the file at once.
    form.reset();
    const std::wstring named = DataFile(L"named.tvd");
    form = window::LoadMainWindow();
    window::HandleCommandLine(startup::ParseCommandLine(L"\"" + named + L"\""), *form);
    window::RestoreMainWindow(*form);
    EXPECT_EQ(Caption(), L"named.tvd - Tolvane");
    EXPECT_EQ(window::ReadRecentFiles().front(), named);
    EXPECT_EQ(form->list.Entries(), std::vector<LaunchEntry>{Row(L"named.tvd")});
}

TEST_F(RecentFiles, TheMenuShowsFourAcrossStartsNewestFirst) {
    // Nothing stored: the menu is as the resource has it.
    const std::vector<Item> plain = OpenFileMenu();
    ASSERT_GE(plain.size(), 2u);
    EXPECT_EQ(plain.back(), (Item{IDM_FILE_EXIT, L"終了(&X)"}));
    EXPECT_EQ(plain[plain.size() - 2].text, L"-");

    Files files;
    for (const wchar_t* name : {L"1.tvd", L"2.tvd", L"R&D.tvd", L"4.tvd", L"5.tvd"}) {
        files.push_back(DataFile(name));
        window::OpenListFile(*form, files.back());
    }
    // The fifth pushed out the oldest; the order holds after a new start reads the store.
    form.reset();
    form = testsupport::OpenMainWindow();
    const Files newest{files[4], files[3], files[2], files[1]};
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(Stored(n), newest[n - 1]) << n;
    std::vector<Item> expected(plain.begin(), plain.end() - 2);
    expected.push_back({IDM_FILE_RECENT_SEPARATOR, L"-"});
    expected.push_back({IDM_FILE_RECENT_1, L"&1 " + files[4]});
    expected.push_back({IDM_FILE_RECENT_1 + 1, L"&2 " + files[3]});
    expected.push_back({IDM_FILE_RECENT_1 + 2, L"&3 " + root_ + L"R&&D.tvd"});
    expected.push_back({IDM_FILE_RECENT_1 + 3, L"&4 " + files[1]});
    expected.insert(expected.end(), plain.end() - 2, plain.end());
    EXPECT_EQ(OpenFileMenu(), expected);
    EXPECT_EQ(OpenFileMenu(), expected) << "opened again, the same";

    // Reopening one moves it first; the others keep their order.
    window::OpenListFile(*form, files[1]);
    EXPECT_EQ(window::ReadRecentFiles(), (Files{files[1], files[4], files[3], files[2]}));

    // A file deleted since is gone from the menu and from the store, and so is the group when
    // no file is left.
    DeleteFileW(files[4].c_str());
    EXPECT_EQ(ShownRecent(), (Files{L"&1 " + files[1], L"&2 " + files[3], L"&3 " + root_ + L"R&&D.tvd"}));
    EXPECT_EQ(Stored(1), files[1]);
    EXPECT_EQ(Stored(4), L"");
    for (const std::wstring& f : files) DeleteFileW(f.c_str());
    EXPECT_EQ(OpenFileMenu(), plain);
    EXPECT_EQ(window::ReadRecentFiles(), Files{});
}

TEST_F(RecentFiles, ALongPathIsShortenedInTheMenu) {
    std::wstring folder = root_;
    for (const wchar_t* part : {L"a rather long folder name", L"another long folder name", L"and one more"}) {
        folder += part + std::wstring(L"\\");
        CreateDirectoryW(folder.c_str(), nullptr);
    }
    const std::wstring file = folder + L"the list.tvd";
    launchlist::LaunchList list;
    ASSERT_TRUE(launchlist::WriteDataFile(file, list, false, nullptr));
    window::OpenListFile(*form, file);
    const Files shown = ShownRecent();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_LE(shown[0].size(), 3u + 50u);
    EXPECT_TRUE(shown[0].starts_with(L"&1 " + root_.substr(0, 3))) << testing::PrintToString(shown[0]);
    EXPECT_TRUE(shown[0].ends_with(L"\\the list.tvd")) << testing::PrintToString(shown[0]);
    EXPECT_NE(shown[0].find(L"..."), std::wstring::npos) << testing::PrintToString(shown[0]);
}

TEST_F(RecentFiles, ChoosingAnEntryAsksAndOpensAGoneFileIsReportedAndForgotten) {
    const std::wstring a = DataFile(L"a.tvd"), b = DataFile(L"b.tvd");
    window::OpenListFile(*form, a);
    window::OpenListFile(*form, b);
    ASSERT_EQ(ShownRecent().size(), 2u);
    const std::vector<LaunchEntry> edited{Row(L"edited")};
    const auto edit = [&] {
        form->list.Clear();
        form->list.AddRead(edited);
        form->list.ListChanged = true;
    };

    // A changed list: the question first; Cancel keeps the list, No opens the file.
    edit();
    {
        testsupport::RecordedPrompts prompts(IDCANCEL);
        Command(IDM_FILE_RECENT_1 + 1);
        ASSERT_EQ(prompts.boxes.size(), 1u);
        EXPECT_EQ(prompts.boxes[0].text, kConfirmSave);
        EXPECT_EQ(form->list.Entries(), edited);
    }
    {
        testsupport::RecordedPrompts prompts(IDNO);
        Command(IDM_FILE_RECENT_1 + 1);
        EXPECT_EQ(prompts.boxes.size(), 1u);
        EXPECT_EQ(form->list.Entries(), std::vector<LaunchEntry>{Row(L"a.tvd")});
        EXPECT_EQ(form->list.CurrentFileName, a);
        EXPECT_EQ(Caption(), L"a.tvd - Tolvane");
        EXPECT_EQ(window::ReadRecentFiles(), (Files{a, b}));
    }

    // Gone after the menu was shown: the open failure, no question, the list as it was, and
    // the file forgotten.
    ASSERT_EQ(ShownRecent(), (Files{L"&1 " + a, L"&2 " + b}));
    edit();
    DeleteFileW(b.c_str());
    {
        testsupport::RecordedPrompts prompts(IDOK);
        Command(IDM_FILE_RECENT_1 + 1);
        ASSERT_EQ(prompts.boxes.size(), 1u);
        EXPECT_EQ(prompts.boxes[0].text, kCannotOpen);
        EXPECT_EQ(prompts.boxes[0].flags, static_cast<UINT>(MB_OK | MB_ICONERROR));
    }
    EXPECT_EQ(form->list.Entries(), edited);
    EXPECT_TRUE(form->list.ListChanged);
    EXPECT_EQ(window::ReadRecentFiles(), Files{a});
    // An entry past the list does nothing.
    Command(IDM_FILE_RECENT_4);
    EXPECT_EQ(form->list.Entries(), edited);
}

// Only a file known to be gone leaves the list when the menu opens; one out of reach stays in
// the menu and in the store, and choosing it says so and keeps it.
TEST_F(RecentFiles, AFileOutOfReachStaysOnlyAGoneOneIsForgotten) {
    wchar_t absent = 0;
    const DWORD drives = GetLogicalDrives();
    for (wchar_t letter = L'Y'; letter >= L'D' && absent == 0; --letter)
        if (!(drives & (1u << (letter - L'A')))) absent = letter;
    ASSERT_NE(absent, 0) << "every drive letter is in use";
    const std::wstring unplugged = std::wstring(1, absent) + L":\\lists\\unplugged.tvd";
    const std::wstring share = L"\\\\tolvane-nowhere\\share\\shared.tvd";
    const std::wstring folderGone = root_ + L"gone\\list.tvd";
    const std::wstring deleted = DataFile(L"deleted.tvd");
    DeleteFileW(deleted.c_str());
    const Files stored{unplugged, share, folderGone, deleted};
    for (size_t i = 0; i < stored.size(); ++i)
        testsupport::StoreValue(L"Recent", L"File" + std::to_wstring(i + 1), stored[i]);

    const Files kept{unplugged, share, folderGone};
    EXPECT_EQ(ShownRecent(), (Files{L"&1 " + unplugged, L"&2 " + share, L"&3 " + folderGone}));
    EXPECT_EQ(window::ReadRecentFiles(), kept);

    form->list.AddRead({Row(L"edited")});
    form->list.ListChanged = true;
    for (size_t i = 0; i < kept.size(); ++i) {
        SCOPED_TRACE(testing::PrintToString(kept[i]));
        testsupport::RecordedPrompts prompts(IDOK);
        Command(IDM_FILE_RECENT_1 + static_cast<UINT>(i));
        ASSERT_EQ(prompts.boxes.size(), 1u);
        EXPECT_EQ(prompts.boxes[0].text, kCannotOpen);
        EXPECT_EQ(form->list.Entries(), std::vector<LaunchEntry>{Row(L"edited")});
        EXPECT_EQ(window::ReadRecentFiles(), kept);
    }
}
