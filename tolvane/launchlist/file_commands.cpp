#include "tolvane/launchlist/file_commands.h"

#include <string>

#include "platform/failure.h"
#include "platform/prompts.h"
#include "platform/text.h"
#include "tolvane/launchlist/data_file.h"
#include "tolvane/launchlist/file_dialog.h"
#include "tolvane/resources/resource.h"
#include "tolvane/window/frm_main.h"
#include "tolvane/window/list_view.h"

namespace tolvane {
namespace {

// A dialog result other than Cancel counts as a choice; a failed dialog leaves the name as it
// was, and the read or write of that name then reports the problem.
bool AskFileName(std::wstring& fileName, int mode) {
    return ShowFileDialog(frmMain->hwnd, fileName, mode, platform::LoadText(IDS_FILTER_TVD), L"", 0) !=
           platform::kCancelled;
}

// Writes the list under its file name, asking for one while it is untitled (or always).
void SaveList(bool askForName) {
    launchlist::LaunchList& list = frmMain->list;
    if (askForName || list.CurrentFileName.empty()) {
        std::wstring fileName;
        if (!AskFileName(fileName, kSaveDialog)) return;
        list.CurrentFileName = fileName;
    }
    // A failed write keeps the flag, so the changes are still offered for saving.
    if (WriteDataFile(list.CurrentFileName, list, false, frmMain->hwnd)) list.ListChanged = false;
}

}  // namespace

bool ConfirmSaveChanges() {
    const launchlist::LaunchList& list = frmMain->list;
    if (!list.ListChanged) return true;
    const int answer = platform::ShowMessage(frmMain->hwnd, platform::LoadText(IDS_CONFIRM_SAVE),
                                             platform::LoadText(IDS_PRODUCT), MB_YESNOCANCEL | MB_DEFBUTTON1);
    if (answer == IDCANCEL) return false;
    if (answer == IDNO) return true;
    std::wstring fileName;
    if (!AskFileName(fileName, kSaveDialog)) return false;
    return WriteDataFile(fileName, list, false, frmMain->hwnd);
}

void mnuFileNew_Click() {
    if (!ConfirmSaveChanges()) return;
    launchlist::LaunchList& list = frmMain->list;
    list.Clear();
    list.CurrentFileName.clear();
    list.ListChanged = false;
    RefreshListView(*frmMain);
}

void mnuFileOpen_Click() {
    if (!ConfirmSaveChanges()) return;
    launchlist::LaunchList& list = frmMain->list;
    std::wstring fileName = list.CurrentFileName;
    list.Clear();
    list.CurrentFileName.clear();
    // The view must not ask for the old rows while the dialog repaints it.
    RefreshListView(*frmMain);
    if (!AskFileName(fileName, kOpenDialog)) return;
    if (ReadDataFile(fileName, list, frmMain->hwnd)) list.CurrentFileName = fileName;
    list.ListChanged = false;
    RefreshListView(*frmMain);
}

void mnuFileSave_Click() { SaveList(false); }

void mnuFileSaveas_Click() { SaveList(true); }

}  // namespace tolvane
