/*
 * Routes the main window's command ids to their handlers. A table pairs each fixed id with a
 * handler that takes the form, while the sort and recent-file ids are matched as ranges and passed
 * on as an offset. HandleMainCommand returns false for an id it does not know, so the caller can
 * leave that id to the system. While the form's run is going, it refuses every known id with a
 * beep.
 */
#include "tolvane/window/main_commands.h"

#include <algorithm>
#include <iterator>

#include "tolvane/window/capture_commands.h"
#include "tolvane/window/file_commands.h"
#include "tolvane/window/recent_files.h"
#include "tolvane/window/path_fields.h"
#include "tolvane/resources/resource.h"
#include "tolvane/window/shell_commands.h"
#include "tolvane/startup/program.h"
#include "tolvane/window/file_drop.h"
#include "tolvane/window/help.h"
#include "tolvane/window/list_editing.h"
#include "tolvane/window/option_commands.h"
#include "tolvane/window/row_commands.h"
#include "tolvane/window/run_commands.h"

namespace tolvane::window {
namespace {

// A command id paired with the handler it runs. The lookup is a linear search, so if an id were
// listed twice only its first handler would run.
struct Command {
    WORD id;
    void (*handler)(FrmMain&);
};

// Menu, popup and button ids share one table; the Change button and the row menu's Change item run
// the same handler.
const Command kCommands[] = {
    {IDM_FILE_NEW, mnuFileNew_Click},
    {IDM_FILE_OPEN, mnuFileOpen_Click},
    {IDM_FILE_SAVE, mnuFileSave_Click},
    {IDM_FILE_SAVEAS, mnuFileSaveas_Click},
    {IDM_FILE_CAPTURE, mnuFileCapture_Click},
    {IDM_FILE_SHORTCUT, mnuFileShortcut_Click},
    {IDM_FILE_LOGON, mnuFileLogon_Click},
    {IDM_FILE_ASSOCIATION, mnuFileAssociation_Click},
    {IDM_FILE_EXIT, mnuFileExit_Click},
    {IDM_HELP_INDEX, mnuHelpIndex_Click},
    {IDM_HELP_SEARCH, mnuHelpSearch_Click},
    {IDM_HELP_ON_HELP, mnuHelponHelp_Click},
    {IDM_HELP_ABOUT, mnuHelpAbout_Click},
    {IDM_FILE_RUN, mnuFileRun_Click},
    {IDM_FILE_FIRST_DELAY, mnuFileFirstDelay_Click},
    {IDM_POPUP_DELETE, mnuRightClickPopupDelete_Click},
    {IDM_POPUP_RUN, mnuRightClickPopupRun_Click},
    {IDM_POPUP_CHANGE, mnuRightClickPopupChange_Click},
    {IDM_POPUP_MOVE_UP, mnuRightClickPopupMoveUp_Click},
    {IDM_POPUP_MOVE_DOWN, mnuRightClickPopupMoveDown_Click},
    {IDM_POPUP_RUN_STATE, mnuRightClickPopupRunState_Click},
    {IDM_POPUP_OPTIONS, mnuRightClickPopupOptions_Click},
    {IDC_CMD_ADDITION, cmdAddition_Click},
    {IDC_CMD_CHANGE, mnuRightClickPopupChange_Click},
    {IDC_CMD_REFERENCE, cmdReference_Click},
    {IDM_EDIT_PASTE, mnuEditPaste_Click},
    {IDM_VIEW_FILE_ORDER, mnuViewFileOrder_Click},
};

}  // namespace

void mnuFileExit_Click(FrmMain& form) {
    // Unsaved changes are offered for saving first; Cancel or a failed save keeps the window.
    if (ConfirmSaveChanges(form)) startup::QuitProgram();
}

bool HandleMainCommand(FrmMain& form, WORD id) {
    // Each range takes every id from its first to its last, so the ids in between must stay
    // consecutive and belong to that range.
    const bool sort = id >= IDM_VIEW_SORT_PATH && id <= IDM_VIEW_SORT_RUN_STATE;
    const bool recent = id >= IDM_FILE_RECENT_1 && id <= IDM_FILE_RECENT_4;
    const auto command = std::find_if(std::begin(kCommands), std::end(kCommands),
                                      [id](const Command& c) { return c.id == id; });
    // Unknown ids go back as false before the run is checked, so the system handles them instead
    // of the user hearing a beep.
    if (!sort && !recent && command == std::end(kCommands)) return false;
    // The window is disabled during its run, but a command may still come as a message: none
    // may start a second run or change the list under the running one.
    if (form.runGoing) {
        MessageBeep(MB_OK);
        // True marks the command as handled, so the caller does not pass it on to the system
        // either.
        return true;
    }
    if (sort) {
        // The offset from the first sort id picks the column, e.g. IDM_VIEW_SORT_PATH itself gives
        // 0.
        mnuViewSort_Click(form, id - IDM_VIEW_SORT_PATH);
    } else if (recent) {
        // The offset picks the entry among the four recent files, e.g. IDM_FILE_RECENT_3 gives 2.
        mnuFileRecent_Click(form, id - IDM_FILE_RECENT_1);
    } else {
        command->handler(form);
    }
    return true;
}

}  // namespace tolvane::window
