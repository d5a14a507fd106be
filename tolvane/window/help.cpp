#include "tolvane/window/help.h"

#include "tolvane/startup/program.h"
#include "tolvane/window/frm_about.h"

namespace tolvane::window {
namespace {

void CallHelp(FrmMain& form, UINT command) {
    form.helpUsed = true;
    WinHelpW(form.hwnd, startup::HelpFilePath.c_str(), command, 0);
}

}  // namespace

void mnuHelpIndex_Click(FrmMain& form) { CallHelp(form, HELP_FINDER); }
void mnuHelpSearch_Click(FrmMain& form) { CallHelp(form, HELP_PARTIALKEY); }
void mnuHelponHelp_Click(FrmMain& form) { CallHelp(form, HELP_HELPONHELP); }
void mnuHelpAbout_Click(FrmMain& form) { ShowAboutBox(form.hwnd); }

void QuitHelp(const FrmMain& form) {
    if (form.helpUsed) WinHelpW(form.hwnd, startup::HelpFilePath.c_str(), HELP_QUIT, 0);
}

}  // namespace tolvane::window
