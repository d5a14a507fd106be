#include "tolvane/window/main_commands.h"

#include "tolvane/launchlist/file_commands.h"
#include "tolvane/paths/path_fields.h"
#include "tolvane/resources/resource.h"
#include "tolvane/shell/file_type.h"
#include "tolvane/shell/shortcut.h"
#include "tolvane/startup/program.h"
#include "tolvane/window/help.h"
#include "tolvane/window/list_editing.h"

namespace tolvane {

void mnuFileExit_Click() { QuitProgram(); }

bool HandleMainCommand(WORD id) {
    switch (id) {
        case IDM_FILE_NEW: mnuFileNew_Click(); return true;
        case IDM_FILE_OPEN: mnuFileOpen_Click(); return true;
        case IDM_FILE_SAVE: mnuFileSave_Click(); return true;
        case IDM_FILE_SAVEAS: mnuFileSaveas_Click(); return true;
        case IDM_FILE_SHORTCUT: mnuFileShortcut_Click(); return true;
        case IDM_FILE_ASSOCIATION: mnuFileAssociation_Click(); return true;
        case IDM_FILE_EXIT: mnuFileExit_Click(); return true;
        case IDM_HELP_INDEX: mnuHelpIndex_Click(); return true;
        case IDM_HELP_SEARCH: mnuHelpSearch_Click(); return true;
        case IDM_HELP_ON_HELP: mnuHelponHelp_Click(); return true;
        case IDM_HELP_ABOUT: mnuHelpAbout_Click(); return true;
        case IDM_POPUP_DELETE: mnuRightClickPopupDelete_Click(); return true;
        case IDC_CMD_ADDITION: cmdAddition_Click(); return true;
        case IDC_CMD_REFERENCE: cmdReference_Click(); return true;
    }
    return false;
}

}  // namespace tolvane
