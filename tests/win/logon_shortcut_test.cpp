// The File menu's "run at logon": one shortcut in the Startup folder that runs the saved list.
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/prompts.h"
#include "platform/text.h"
#include "platform/unique.h"
#include "tests/win/support.h"
#include "tolvane/window/file_commands.h"
#include "tolvane/resources/resource.h"
#include "tolvane/shell/logon_shortcut.h"
#include "tolvane/shell/program_path.h"
#include "tolvane/window/shell_commands.h"
#include "tolvane/shell/shortcut.h"

namespace shell = tolvane::shell;
namespace window = tolvane::window;

namespace {

class LogonShortcut : public testsupport::FormTest {
protected:
    // folder_ is a temporary folder named with the process id; the list paths point into it, and
    // only save-as writes files there.
    void SetUp() override {
        FormTest::SetUp();
        startup_ = shell::StartupFolder();
        ASSERT_FALSE(startup_.empty());
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        folder_ = std::wstring(temp) + L"tolvane logon " + std::to_wstring(GetCurrentProcessId()) + L"\\";
        CreateDirectoryW(folder_.c_str(), nullptr);
        // What a run that ended in a crash left behind.
        for (const wchar_t* name : {L"morning list.LNK", L"work.LNK", L"first.LNK", L"second.LNK"})
            DeleteFileW((startup_ + name).c_str());
        // Snapshot of the Startup folder's file names, so NewLinks and TearDown judge only the
        // names the test added.
        before_ = Links();
    }
    // Deletes every link missing from the snapshot, including the other-named shortcuts made by
    // the last test.
    void TearDown() override {
        // Nothing of the test's may start at a later logon of this prefix.
        for (const std::wstring& link : Links())
            if (std::find(before_.begin(), before_.end(), link) == before_.end()) DeleteFileW((startup_ + link).c_str());
        RemoveDirectoryW(folder_.c_str());
        FormTest::TearDown();
    }

    // Lists file names in the Startup folder, skipping folders; the list is empty if the search
    // finds nothing.
    std::vector<std::wstring> Links() const {
        std::vector<std::wstring> names;
        WIN32_FIND_DATAW data;
        platform::UniqueFind find(FindFirstFileW((startup_ + L"*").c_str(), &data));
        if (!find) return names;
        do {
            if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.emplace_back(data.cFileName);
        } while (FindNextFileW(find.get(), &data));
        return names;
    }
    std::vector<std::wstring> NewLinks() const {
        std::vector<std::wstring> added;
        for (const std::wstring& link : Links())
            if (std::find(before_.begin(), before_.end(), link) == before_.end()) added.push_back(link);
        return added;
    }

    // SetLogonCheck is called first, as opening the File menu would, so the state read back
    // reflects the Startup folder now.
    UINT ItemState() {
        HMENU file = GetSubMenu(GetMenu(form->hwnd), 0);
        window::SetLogonCheck(*form, file);
        return GetMenuState(file, IDM_FILE_LOGON, MF_BYCOMMAND);
    }

    std::wstring startup_, folder_;
    std::vector<std::wstring> before_;
};

}  // namespace

TEST_F(LogonShortcut, MakesAndRemovesExactlyOneShortcutThatRunsTheList) {
    const std::wstring list = folder_ + L"morning list.tvd";
    form->list.CurrentFileName = list;
    EXPECT_FALSE(ItemState() & (MF_CHECKED | MF_GRAYED));

    testsupport::RecordedPrompts prompts;
    window::mnuFileLogon_Click(*form);
    // The shortcut is named after the list file with .LNK, and no other link appears.
    ASSERT_EQ(NewLinks(), std::vector<std::wstring>{L"morning list.LNK"});
    const std::optional<shell::ShortcutTarget> target = shell::ReadShortcut(startup_ + L"morning list.LNK");
    ASSERT_TRUE(target);
    EXPECT_EQ(target->path, shell::ProgramPath());
    // The list path follows "-p" without quotes, even though it contains a space.
    EXPECT_EQ(target->arguments, L"-p " + list);
    EXPECT_EQ(target->workingFolder, platform::ProgramFolder());
    EXPECT_TRUE(ItemState() & MF_CHECKED);

    // A new window (a restart) finds it again.
    form.reset();
    form = testsupport::OpenMainWindow();
    form->list.CurrentFileName = list;
    EXPECT_TRUE(ItemState() & MF_CHECKED);

    window::mnuFileLogon_Click(*form);
    EXPECT_TRUE(NewLinks().empty());
    EXPECT_FALSE(ItemState() & MF_CHECKED);
    // Neither making nor removing the list's own shortcut asks anything.
    EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(LogonShortcut, AnUntitledListCannotRunAtLogon) {
    // With no file name, the item is greyed and a click makes no shortcut.
    EXPECT_TRUE(ItemState() & MF_GRAYED);
    window::mnuFileLogon_Click(*form);
    EXPECT_TRUE(NewLinks().empty());
}

TEST_F(LogonShortcut, AnotherShortcutOfTheNameIsReplacedOnlyOnYes) {
    const std::wstring list = folder_ + L"work.tvd";
    const std::wstring other = startup_ + L"work.LNK";
    // A shortcut with the list's name that runs something else.
    ASSERT_TRUE(SUCCEEDED(shell::CreateShortcut(other, {L"C:\\windows\\notepad.exe", L"", L"C:\\", SW_SHOWNORMAL})));
    form->list.CurrentFileName = list;
    EXPECT_FALSE(ItemState() & MF_CHECKED) << "it does not run the list";
    {
        testsupport::RecordedPrompts no(IDNO);
        window::mnuFileLogon_Click(*form);
        ASSERT_EQ(no.boxes.size(), 1u);
        EXPECT_EQ(no.boxes[0].text, other + L" は既にあります。\n置き換えますか？");
        // After No, the existing shortcut still points to its old target.
        EXPECT_EQ(shell::ReadShortcut(other)->path, L"C:\\windows\\notepad.exe");
    }
    testsupport::RecordedPrompts yes(IDYES);
    window::mnuFileLogon_Click(*form);
    // After Yes, the same file now runs the list.
    EXPECT_EQ(shell::ReadShortcut(other)->arguments, L"-p " + list);
    EXPECT_TRUE(ItemState() & MF_CHECKED);
}

TEST_F(LogonShortcut, SavingUnderANewNameOffersToMoveIt) {
    const std::wstring first = folder_ + L"first.tvd", second = folder_ + L"second.tvd";
    form->list.CurrentFileName = first;
    {
        // The first shortcut is made while prompts are recorded and answered without a box staying
        // open.
        testsupport::RecordedPrompts none;
        window::mnuFileLogon_Click(*form);
    }
    platform::SetFileDialogAnswerer([&](const platform::FileDialogCall&) -> std::optional<std::wstring> { return second; });
    testsupport::RecordedPrompts prompts(IDYES);
    tolvane::window::mnuFileSaveas_Click(*form);
    // The answerer is cleared before any assertion can return early and leave it set for later
    // tests.
    platform::SetFileDialogAnswerer(nullptr);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].text,
              L"このリストはログオン時に実行するようになっています。\nショートカットを新しい名前のファイルに移しますか？");
    // Yes moves the shortcut: second.LNK is the only new link, and first.LNK is gone.
    EXPECT_EQ(NewLinks(), std::vector<std::wstring>{L"second.LNK"});
    EXPECT_EQ(shell::ReadShortcut(startup_ + L"second.LNK")->arguments, L"-p " + second);
    DeleteFileW(first.c_str());
    DeleteFileW(second.c_str());
}

// The check mark is asked for on every opening of the File menu: the shortcuts of the folder are
// read once, and again only the one that changed, which still moves the mark.
TEST_F(LogonShortcut, TheCheckMarkReadsOnlyNewOrChangedShortcuts) {
    const std::wstring list = folder_ + L"checked.tvd";
    form->list.CurrentFileName = list;
    const std::wstring others[] = {startup_ + L"tolvane other 1.lnk", startup_ + L"tolvane other 2.lnk",
                                   startup_ + L"tolvane other 3.lnk"};
    for (const std::wstring& link : others)
        ASSERT_TRUE(SUCCEEDED(shell::CreateShortcut(link, shell::BatchShortcutTarget(folder_ + L"another list.tvd"))));

    // The first check reads every shortcut; the count read right after is the baseline.
    EXPECT_FALSE(ItemState() & MF_CHECKED);
    const size_t read = shell::StartupShortcutsRead();
    EXPECT_FALSE(ItemState() & MF_CHECKED);
    EXPECT_EQ(shell::StartupShortcutsRead(), read) << "nothing changed, nothing read again";

    // One of them now runs the list, under a name that is not the list's.
    ASSERT_TRUE(SUCCEEDED(shell::CreateShortcut(others[1], shell::BatchShortcutTarget(list))));
    // Rewriting one shortcut to run the list sets the mark though its name differs, at the cost of
    // one more read.
    EXPECT_TRUE(ItemState() & MF_CHECKED);
    EXPECT_EQ(shell::StartupShortcutsRead(), read + 1);
    EXPECT_TRUE(ItemState() & MF_CHECKED);
    EXPECT_EQ(shell::StartupShortcutsRead(), read + 1);

    ASSERT_TRUE(DeleteFileW(others[1].c_str()));
    // Deleting that shortcut clears the mark again.
    EXPECT_FALSE(ItemState() & MF_CHECKED);
}
