#include "tolvane/window/file_commands.h"

#include <string>

#include "platform/failure.h"
#include "platform/prompts.h"
#include "platform/text.h"
#include "tolvane/launchlist/data_file.h"
#include "tolvane/launchlist/file_dialog.h"
#include "tolvane/window/recent_files.h"
#include "tolvane/resources/resource.h"
#include "tolvane/shell/logon_shortcut.h"
#include "tolvane/window/list_view.h"

namespace tolvane::window {

using launchlist::LaunchList;
using launchlist::ShowFileDialog;
using launchlist::WriteDataFile;
using launchlist::kOpenDialog;
using launchlist::kSaveDialog;

namespace {

// A dialog result other than Cancel counts as a choice; a failed dialog leaves the name as it
// was, and the read or write of that name then reports the problem.
bool AskFileName(HWND owner, std::wstring& fileName, int mode) {
    // A name saved without an extension gets ".tvd", so that the Open dialog lists it.
    const std::wstring extension = mode == kSaveDialog ? platform::LoadText(IDS_EXT_TVD) : std::wstring();
    return ShowFileDialog(owner, fileName, mode, platform::LoadText(IDS_FILTER_TVD), L"", 0, extension) !=
           platform::kCancelled;
}

// Writes the list under its file name, asking for one while it is untitled (or always).
void SaveList(FrmMain& form, bool askForName) {
    LaunchList& list = form.list;
    const std::wstring before = list.CurrentFileName;
    if (askForName || list.CurrentFileName.empty()) {
        std::wstring fileName;
        if (!AskFileName(form.hwnd, fileName, kSaveDialog)) return;
        list.CurrentFileName = fileName;
    }
    // A failed write keeps the flag, so the changes are still offered for saving.
    if (!WriteDataFile(list.CurrentFileName, list, false, form.hwnd)) return;
    list.ListChanged = false;
    RememberRecentFile(list.CurrentFileName);
    shell::OfferToMoveLogonShortcut(form.hwnd, before, list.CurrentFileName);
}

}  // namespace

bool ConfirmSaveChanges(FrmMain& form) {
    const LaunchList& list = form.list;
    if (!list.ListChanged) return true;
    const int answer = platform::ShowTextMessage(form.hwnd, IDS_CONFIRM_SAVE, MB_YESNOCANCEL | MB_DEFBUTTON1);
    if (answer == IDCANCEL) return false;
    if (answer == IDNO) return true;
    std::wstring fileName;
    if (!AskFileName(form.hwnd, fileName, kSaveDialog)) return false;
    if (!WriteDataFile(fileName, list, false, form.hwnd)) return false;
    RememberRecentFile(fileName);  // the copy the user just named is one to come back to
    return true;
}

void mnuFileNew_Click(FrmMain& form) {
    if (!ConfirmSaveChanges(form)) return;
    LaunchList& list = form.list;
    list.Clear();
    list.CurrentFileName.clear();
    list.ListChanged = false;
    RefreshListView(form);
}

void mnuFileOpen_Click(FrmMain& form) {
    if (!ConfirmSaveChanges(form)) return;
    LaunchList& list = form.list;
    std::wstring fileName = list.CurrentFileName;
    list.Clear();
    list.CurrentFileName.clear();
    // The view must not ask for the old rows while the dialog repaints it.
    RefreshListView(form);
    if (!AskFileName(form.hwnd, fileName, kOpenDialog)) return;
    OpenListFile(form, fileName);
}

void OpenListFile(FrmMain& form, const std::wstring& fileName) {
    LaunchList& list = form.list;
    list.Clear();
    list.CurrentFileName.clear();
    if (ReadDataFile(fileName, list, form.hwnd)) {
        list.CurrentFileName = fileName;
        RememberRecentFile(fileName);
    }
    list.ListChanged = false;
    RefreshListView(form);
}

void mnuFileSave_Click(FrmMain& form) { SaveList(form, false); }

void mnuFileSaveas_Click(FrmMain& form) { SaveList(form, true); }

}  // namespace tolvane::window
