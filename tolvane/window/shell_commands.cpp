/*
 * Handles the File menu items that reach the shell: registering the data file type, making a batch
 * shortcut, and the logon shortcut. The check marks mirror the shell's state. SetAssociationCheck
 * reads FileTypeRegistered, and SetLogonCheck looks for the list's Startup shortcut. The
 * association click decides from its own check mark whether to register or unregister, then resets
 * the mark from the registry. The logon click makes the shortcut when none exists, else deletes
 * the existing one.
 */
#include "tolvane/window/shell_commands.h"

#include "tolvane/resources/resource.h"
#include "platform/prompts.h"
#include "platform/text.h"
#include "tolvane/shell/file_type.h"
#include "tolvane/shell/logon_shortcut.h"
#include "tolvane/shell/shortcut.h"

namespace tolvane::window {

using shell::FileTypeRegistered;
using shell::LogonShortcutOf;
using shell::MakeBatchShortcut;
using shell::MakeLogonShortcut;
using shell::ToggleFileType;

void SetAssociationCheck(FrmMain& form) {
    CheckMenuItem(GetMenu(form.hwnd), IDM_FILE_ASSOCIATION,
                  MF_BYCOMMAND | (FileTypeRegistered() ? MF_CHECKED : MF_UNCHECKED));
}

void mnuFileAssociation_Click(FrmMain& form) {
    // The check mark, not a fresh look at the registry, says what the click asks for.
    const UINT state = GetMenuState(GetMenu(form.hwnd), IDM_FILE_ASSOCIATION, MF_BYCOMMAND);
    // GetMenuState returns -1 when the item is missing; that case counts as unchecked, and a
    // checked item asks for unregistering.
    ToggleFileType(state != static_cast<UINT>(-1) && (state & MF_CHECKED), form.hwnd);
    SetAssociationCheck(form);
}

void mnuFileShortcut_Click(FrmMain& form) { MakeBatchShortcut(form.hwnd, form.list.CurrentFileName); }

void SetLogonCheck(const FrmMain& form, HMENU menu) {
    // A menu without the item, such as a popup other than the File menu, is left alone.
    if (GetMenuState(menu, IDM_FILE_LOGON, MF_BYCOMMAND) == static_cast<UINT>(-1)) return;
    const std::wstring& file = form.list.CurrentFileName;
    EnableMenuItem(menu, IDM_FILE_LOGON, MF_BYCOMMAND | (file.empty() ? MF_GRAYED : MF_ENABLED));
    // An untitled list is not looked up and stays unchecked and grayed.
    const bool runs = !file.empty() && !LogonShortcutOf(file).empty();
    CheckMenuItem(menu, IDM_FILE_LOGON, MF_BYCOMMAND | (runs ? MF_CHECKED : MF_UNCHECKED));
}

void mnuFileLogon_Click(FrmMain& form) {
    const std::wstring& file = form.list.CurrentFileName;
    if (file.empty()) {
        MessageBeep(MB_OK);  // an untitled list has nothing a shortcut could run
        return;
    }
    const std::wstring existing = LogonShortcutOf(file);
    if (existing.empty()) {
        MakeLogonShortcut(form.hwnd, file);
        return;
    }
    // A failed delete shows the system's error text.
    if (!DeleteFileW(existing.c_str()))
        platform::ShowTextMessage(form.hwnd, IDS_CANNOT_REMOVE_SHORTCUT, platform::DescribeError(GetLastError()),
                                  MB_OK | MB_ICONERROR);
}

}  // namespace tolvane::window
