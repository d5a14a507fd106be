#include "tolvane/window/help.h"

#include "tolvane/startup/program.h"
#include "tolvane/window/frm_about.h"
#include "tolvane/window/frm_main.h"

namespace tolvane {
namespace {

bool helpUsed = false;

void CallHelp(UINT command) {
    helpUsed = true;
    WinHelpW(frmMain->hwnd, HelpFilePath.c_str(), command, 0);
}

}  // namespace

void mnuHelpIndex_Click() { CallHelp(HELP_FINDER); }
void mnuHelpSearch_Click() { CallHelp(HELP_PARTIALKEY); }
void mnuHelponHelp_Click() { CallHelp(HELP_HELPONHELP); }
void mnuHelpAbout_Click() { ShowAboutBox(); }

void QuitHelp(HWND owner) {
    if (helpUsed) WinHelpW(owner, HelpFilePath.c_str(), HELP_QUIT, 0);
}

}  // namespace tolvane
