#include "tolvane/shell/shell_commands.h"

#include "tolvane/resources/resource.h"
#include "tolvane/shell/file_type.h"
#include "tolvane/shell/shortcut.h"

namespace tolvane::shell {

void SetAssociationCheck(window::FrmMain& form) {
    CheckMenuItem(GetMenu(form.hwnd), IDM_FILE_ASSOCIATION,
                  MF_BYCOMMAND | (FileTypeRegistered() ? MF_CHECKED : MF_UNCHECKED));
}

void mnuFileAssociation_Click(window::FrmMain& form) {
    // The check mark, not a fresh look at the registry, says what the click asks for.
    const UINT state = GetMenuState(GetMenu(form.hwnd), IDM_FILE_ASSOCIATION, MF_BYCOMMAND);
    ToggleFileType(state != static_cast<UINT>(-1) && (state & MF_CHECKED), form.hwnd);
    SetAssociationCheck(form);
}

void mnuFileShortcut_Click(window::FrmMain& form) { MakeBatchShortcut(form.hwnd, form.list.CurrentFileName); }

}  // namespace tolvane::shell
